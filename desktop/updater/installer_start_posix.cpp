/*
 * Starts the installer with posix_spawn from an argument vector built by installer_program and
 * installer_arguments, passing the current environment, and returns without waiting for the
 * process.
 */
#include <spawn.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "installer_start.h"
#include "windows_start.h"

extern char** environ;

namespace desktop::updater {

Status start_installer(const PreparedInstaller& installer) {
  const char* system_root = std::getenv("SYSTEMROOT");
  std::vector<std::string> argv_text{
      installer_program(installer, system_root ? std::optional<std::string>(system_root) : std::nullopt)};
  for (auto& argument : installer_arguments(installer)) argv_text.push_back(std::move(argument));

  std::vector<char*> argv;
  // argv points into argv_text's strings, which must not change until the spawn has returned.
  for (auto& argument : argv_text) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid;
  int error = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  // posix_spawn returns the error number itself instead of setting errno, so that number goes to
  // strerror.
  if (error != 0) return Error("the installer could not be started: " + std::string(std::strerror(error)));
  return success();
}

}  // namespace desktop::updater
