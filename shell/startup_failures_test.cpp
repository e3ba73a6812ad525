// The built executable's start-up failures: report and exit code 101.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "config/shell_config.h"

extern char** environ;

namespace shell {
namespace {

struct Finished {
  int exit_code = -1;
  std::string standard_error;
};

// How long a start that should fail may take; a shell that starts instead (its window up under
// Xvfb) is ended then, with everything it started, and the run reads as not ended (-1).
constexpr auto kStartLimit = std::chrono::seconds(60);

// Runs `argv` with the current environment changed by `set` ("NAME=value") and `unset` (names).
Finished run(std::vector<std::string> argv, const std::vector<std::string>& set, const std::vector<std::string>& unset) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    std::string_view text(*entry);
    bool dropped = false;
    for (const auto& name : unset) dropped = dropped || text.starts_with(name + "=");
    for (const auto& assignment : set) dropped = dropped || text.starts_with(assignment.substr(0, assignment.find('=') + 1));
    if (!dropped) env.emplace_back(text);
  }
  env.insert(env.end(), set.begin(), set.end());
  auto pointers = [](std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
  };
  auto argv_pointers = pointers(argv);
  auto env_pointers = pointers(env);

  const auto err_file = std::filesystem::temp_directory_path() / ("shell-stderr-" + std::to_string(getpid()));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);  // a group of its own, ended whole
  pid_t child = 0;
  Finished finished;
  if (posix_spawnp(&child, argv_pointers[0], &actions, &attributes, argv_pointers.data(), env_pointers.data()) == 0) {
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(-child, SIGKILL);
        waitpid(child, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    finished.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(err_file);
  finished.standard_error.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(err_file);
  return finished;
}

TEST(StartupFailures, WithoutADisplayTheRunFailsWith101) {
  auto finished = run({SHELL_EXECUTABLE}, {}, {"DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(finished.exit_code, 101);
  EXPECT_EQ(finished.standard_error.rfind("error while running 澄枢经营版: ", 0), 0u) << finished.standard_error;
}

TEST(StartupFailures, AWebViewWithoutItsDataDirectoryFailsTheSetupWith101) {
  const auto blocker = std::filesystem::temp_directory_path() / ("shell-not-a-dir-" + std::to_string(getpid()));
  std::ofstream(blocker) << "a file where the data folder should be";
  auto finished = run({"xvfb-run", "-a", SHELL_EXECUTABLE}, {"XDG_DATA_HOME=" + blocker.string()}, {});
  std::filesystem::remove(blocker);
  EXPECT_EQ(finished.exit_code, 101);
  EXPECT_NE(finished.standard_error.find("Failed to setup app: cannot create the directory " + blocker.string()),
            std::string::npos)
      << finished.standard_error;
}

TEST(StartupFailures, AHandOverListenerThatCannotListenFailsTheSetupWith101) {
  // A directory in the socket's place: it cannot be replaced, so nothing can listen there.
  const auto data_home = std::filesystem::temp_directory_path() / ("shell-data-" + std::to_string(getpid()));
  const auto socket = data_home / config::kIdentifier / "instance.sock";
  std::filesystem::create_directories(socket / "occupied");
  auto finished = run({"xvfb-run", "-a", SHELL_EXECUTABLE}, {"XDG_DATA_HOME=" + data_home.string()}, {});
  std::filesystem::remove_all(data_home);
  EXPECT_EQ(finished.exit_code, 101);
  EXPECT_NE(finished.standard_error.find("Failed to setup app: cannot listen at " + socket.string() + ": "),
            std::string::npos)
      << finished.standard_error;
}

TEST(StartupFailures, AClosedOrBrokenStandardErrorDoesNotKillTheProcess) {
  // The report goes nowhere, yet the shell ends with its own exit code rather than by a signal.
  for (const char* script : {"exec 2>&-; exec \"$0\"", "\"$0\" 2>&1 >/dev/null | (exit 0); exit ${PIPESTATUS[0]}"}) {
    auto finished = run({"bash", "-c", script, SHELL_EXECUTABLE}, {}, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(finished.exit_code, 101) << script;
  }
}

}  // namespace
}  // namespace shell
