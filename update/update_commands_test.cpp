/*
 * Tests dispatch_command on a fake application: only exact names are commands, app_version is
 * answered during dispatch, and the update commands are answered later from the runtime. A command
 * that throws is answered with its command's failure text and, for update_install, a diagnostic
 * line. A burst of checks at a host that never answers must run at most workers_per_queue at a
 * time and leave no threads or open files behind.
 */
#include "update_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "desktop/testing/fake_shell_handle.h"
#include "desktop/updater/testing/silent_host.h"
#include "desktop/updater_plugin.h"
#include "update_state.h"

namespace update {
namespace {

using desktop::CommandCall;
using desktop::testing::FakeShellHandle;
using desktop::testing::ReplyProbe;

struct Dispatched {
  bool handled;
  ReplyProbe probe;
};

// Dispatched lives on the heap, so its probe keeps its address when the pointer is moved into
// vectors and answered later.
std::unique_ptr<Dispatched> dispatch(FakeShellHandle& app, std::string name, nlohmann::json args = nlohmann::json::object()) {
  auto result = std::make_unique<Dispatched>();
  CommandCall call{std::move(name), std::move(args), result->probe.reply(), app};
  result->handled = dispatch_command(call);
  return result;
}

TEST(DispatchCommand, AppVersionAnswersBeforeReturningWhateverTheArguments) {
  FakeShellHandle app;
  for (const auto& args : {nlohmann::json::object(), nlohmann::json{{"x", 1}}, nlohmann::json(nullptr)}) {
    auto call = dispatch(app, "app_version", args);
    ASSERT_TRUE(call->handled);
    // app_version has answered before dispatch_command returns, whatever the arguments.
    ASSERT_TRUE(call->probe.answered());
    auto outcome = call->probe.wait();
    EXPECT_TRUE(outcome.resolved);
    EXPECT_EQ(outcome.value.dump(), R"({"version":"0.2.15"})");
  }
}

TEST(DispatchCommand, OnlyTheWholeExactNameIsACommand) {
  FakeShellHandle app;
  // Changes of case, extra spaces, truncated names, an empty name and a plugin command must all be
  // declined with the reply untouched.
  for (const char* name : {"App_version", "APP_VERSION", "app_version ", " app_version", "app_versio", "app",
                           "update_chec", "update_check ", "Update_install", "", "plugin:event|listen"}) {
    auto call = dispatch(app, name);
    EXPECT_FALSE(call->handled) << '"' << name << '"';
    EXPECT_FALSE(call->probe.answered()) << '"' << name << '"';
  }
}

TEST(DispatchCommand, UpdateInstallWithNothingPendingIsRefusedFromTheRuntime) {
  FakeShellHandle app;
  app.manage_state(std::make_shared<UpdateState>());
  auto call = dispatch(app, "update_install");
  ASSERT_TRUE(call->handled);
  auto outcome = call->probe.wait();
  EXPECT_FALSE(outcome.resolved);
  EXPECT_EQ(outcome.error, "ARGS_INVALID: 没有待安装的更新（请先 update_check）");
  // The size counts UTF-8 bytes: 14 for "ARGS_INVALID: ", 24 for the eight characters before the
  // parenthesis, 3 for each fullwidth parenthesis, 7 for the two characters and space inside, and
  // 12 for "update_check", which gives 63.
  EXPECT_EQ(outcome.error.size(), 63u);
}

TEST(DispatchCommand, OverlappingUpdateChecksBothAnswer) {
  FakeShellHandle app;
  auto first = dispatch(app, "update_check");
  auto second = dispatch(app, "update_check");
  ASSERT_TRUE(first->handled && second->handled);
  // The fake app is given no updater here, so both checks fail, yet each still receives an answer.
  EXPECT_FALSE(first->probe.wait().error.empty());
  EXPECT_FALSE(second->probe.wait().error.empty());
}

// An application whose plugin table and managed state throw when read.
class BrokenTablesApp : public FakeShellHandle {
 public:
  // Any read of the plugin table or the managed state throws, which makes both update commands
  // throw.
  desktop::ManagedState& managed_state() override { throw std::runtime_error("the application's tables are unreadable"); }
  desktop::Plugin* plugin(std::string_view) override { throw std::runtime_error("the application's tables are unreadable"); }
};

TEST(DispatchCommand, AnUpdateCommandThatThrowsIsAnsweredWithItsFailureTextAndTheShellGoesOn) {
  BrokenTablesApp app;
  const struct {
    const char* command;
    std::string answer;
    std::string diagnostics;
  } cases[] = {
      {"update_check", "OFFLINE: 更新检查失败: the application's tables are unreadable", ""},
      {"update_install", "RUNTIME: 安装失败: the application's tables are unreadable",
       "[vra-updater] update_install 失败: the application's tables are unreadable\n"},
  };
  // The second round shows that a throwing command leaves the runtime able to serve the same
  // commands.
  for (int round = 0; round < 2; ++round) {  // the runtime still serves the same commands afterwards
    for (const auto& c : cases) {
      ::testing::internal::CaptureStderr();
      auto call = dispatch(app, c.command);
      ASSERT_TRUE(call->handled);
      auto outcome = call->probe.wait();
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.diagnostics) << c.command;
      EXPECT_FALSE(outcome.resolved) << c.command;
      EXPECT_EQ(outcome.error, c.answer);
    }
  }
  EXPECT_EQ(dispatch(app, "app_version")->probe.wait().value.dump(), R"({"version":"0.2.15"})");
}

// Threads and open files of this process.
struct ProcessLoad {
  std::ptrdiff_t threads;
  std::ptrdiff_t files;
  bool operator==(const ProcessLoad&) const = default;
};

// Counts the entries of /proc/self/task and /proc/self/fd, that is, the threads and open
// descriptors of this process.
ProcessLoad process_load() {
  auto entries = [](const char* folder) {
    auto listing = std::filesystem::directory_iterator(folder);
    return std::distance(begin(listing), end(listing));
  };
  return {entries("/proc/self/task"), entries("/proc/self/fd")};
}

std::string thread_names() {
  std::string names;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    names += name + " ";
  }
  return names;
}

std::ostream& operator<<(std::ostream& out, const ProcessLoad& load) {
  return out << load.threads << " threads, " << load.files << " open files";
}

// A page that fires many checks at an update host that takes connections and never answers: a few
// transfers run at a time and the others wait their turn, installs are answered meanwhile, every
// call ends with its failure after the stall limit, and then the runtime's threads and the
// transfers' files are gone.
TEST(DispatchCommand, ABurstOfChecksAtASilentHostRunsAFewAtATimeAndLeavesNothingBehind) {
  desktop::updater::testing::SilentHost host;
  const std::size_t ceiling = desktop::RuntimeLimits{}.workers_per_queue;
  // With an idle time of 300 ms, a runtime worker that has no work ends soon after.
  FakeShellHandle app({.workers_per_queue = ceiling, .idle_time = std::chrono::milliseconds(300)});
  desktop::UpdaterOptions options;
  options.transfer_limits = {.connect = std::chrono::seconds(1), .stall = std::chrono::seconds(1)};
  auto plugin = std::make_unique<desktop::UpdaterPlugin>(std::move(options));
  ASSERT_TRUE(plugin->initialise({{"endpoints", {host.url("/vra-desktop/latest.json")}}, {"pubkey", ""}}));
  app.add_plugin(std::move(plugin));
  app.manage_state(std::make_shared<UpdateState>());
  // The HTTP stack's process-wide helpers (GLib's thread-pool spawner and the like) start with the
  // first transfer and stay for the life of the process: the baseline is taken after one.
  EXPECT_FALSE(dispatch(app, "update_check")->probe.wait().resolved);
  // Waiting 600 ms, twice the idle time, lets that worker end before the baseline is measured.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // its runtime worker ends when idle
  const ProcessLoad idle = process_load();

  std::vector<std::unique_ptr<Dispatched>> checks;
  std::vector<std::unique_ptr<Dispatched>> installs;
  // This makes 6 × ceiling checks and an install at every third, i = 0, 3, …; with a ceiling of 4,
  // that is 24 checks and 8 installs.
  for (std::size_t i = 0; i < 6 * ceiling; ++i) {
    checks.push_back(dispatch(app, "update_check"));
    if (i % 3 == 0) installs.push_back(dispatch(app, "update_install"));
  }
  for (auto& install : installs) {
    EXPECT_EQ(install->probe.wait().error, "ARGS_INVALID: 没有待安装的更新（请先 update_check）");
  }
  // Each command name has its own queue, so the installs are answered while the last check still
  // waits its turn.
  EXPECT_FALSE(checks.back()->probe.answered()) << "the installs waited for the checks";

  const std::string failed = "OFFLINE: 更新检查失败: request to " + host.url("/vra-desktop/latest.json") + " failed: ";
  for (auto& check : checks) {
    ASSERT_TRUE(check->handled);
    auto outcome = check->probe.wait();
    EXPECT_FALSE(outcome.resolved);
    EXPECT_TRUE(outcome.error.starts_with(failed)) << outcome.error;
  }
  // At most workers_per_queue transfers may be open at once, and more than one must overlap.
  EXPECT_LE(host.peak_connections(), ceiling);
  EXPECT_GT(host.peak_connections(), 1u) << "the checks ran side by side";

  // This polls for up to 100 × 50 ms, that is 5 s, for the threads and files to return to the
  // baseline.
  for (int wait = 0; wait < 100 && process_load() != idle; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(process_load(), idle) << thread_names();
  EXPECT_EQ(host.open_connections(), 0u);
}

TEST(UpdateState, TakeLeavesNothingPending) {
  UpdateState state;
  EXPECT_FALSE(state.take());
  state.put(PendingUpdate{});
  // take hands over the pending update and clears it, so a second take finds nothing.
  EXPECT_TRUE(state.take());
  EXPECT_FALSE(state.take());
}

}  // namespace
}  // namespace update
