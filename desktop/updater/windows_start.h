#pragma once
// What the Windows back end hands to the shell's "open" operation (ShellExecuteW, shown normally)
// to start an installer, and how it describes a failed start. Pure functions, testable anywhere.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer_file.h"

namespace desktop::updater {

/// The program to open and its parameter string (UTF-8; the back end converts to UTF-16).
struct ShellOpen {
  std::string file;
  std::string parameters;
};

/// The program that starts the installer: the installer itself, or msiexec for an MSI package
/// (under SYSTEMROOT when it is set).
std::string installer_program(const PreparedInstaller& installer, const std::optional<std::string>& system_root);

/// The installer's arguments in passive mode: NSIS "/P /UPDATE"; MSI "/i <package> /passive
/// /promptrestart". No relaunch part: the installer restarts the application itself.
std::vector<std::string> installer_arguments(const PreparedInstaller& installer);

/// Quotes one argument so that the Windows command-line parser gives it back unchanged.
std::string quote_windows_argument(std::string_view argument);

ShellOpen windows_shell_open(const PreparedInstaller& installer, const std::optional<std::string>& system_root);

/// Describes a ShellExecuteW result of 32 or less; `system_description` gives the system's text
/// for a system error number.
std::string describe_shell_execute_failure(long code, const std::function<std::string(long)>& system_description);

}  // namespace desktop::updater
