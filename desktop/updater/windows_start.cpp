#include "windows_start.h"

namespace desktop::updater {

std::string installer_program(const PreparedInstaller& installer, const std::optional<std::string>& system_root) {
  if (installer.kind == InstallerKind::Nsis) return installer.file.string();
  return system_root ? *system_root + "\\System32\\msiexec.exe" : "msiexec.exe";
}

std::vector<std::string> installer_arguments(const PreparedInstaller& installer) {
  if (installer.kind == InstallerKind::Nsis) return {"/P", "/UPDATE"};
  return {"/i", installer.file.string(), "/passive", "/promptrestart"};
}

std::string quote_windows_argument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(argument);
  }
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless they precede a quote: then each must be doubled.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');  // before the closing quote
  out += '"';
  return out;
}

ShellOpen windows_shell_open(const PreparedInstaller& installer, const std::optional<std::string>& system_root) {
  ShellOpen open{installer_program(installer, system_root), ""};
  for (const auto& argument : installer_arguments(installer)) {
    if (!open.parameters.empty()) open.parameters += ' ';
    open.parameters += quote_windows_argument(argument);
  }
  return open;
}

std::string describe_shell_execute_failure(long code, const std::function<std::string(long)>& system_description) {
  switch (code) {
    case 0:   // out of memory or resources
    case 8:   // SE_ERR_OOM
      return "the system is out of memory or resources";
    case 26:  // SE_ERR_SHARE
      return "a sharing violation occurred";
    case 27:  // SE_ERR_ASSOCINCOMPLETE
    case 31:  // SE_ERR_NOASSOC
      return "no application is associated with the installer";
    case 28:  // SE_ERR_DDETIMEOUT
    case 29:  // SE_ERR_DDEFAIL
    case 30:  // SE_ERR_DDEBUSY
      return "the DDE transaction failed";
    case 32:  // SE_ERR_DLLNOTFOUND
      return "the specified DLL was not found";
    case 2:   // ERROR_FILE_NOT_FOUND
    case 3:   // ERROR_PATH_NOT_FOUND
    case 5:   // ERROR_ACCESS_DENIED
    case 11:  // ERROR_BAD_FORMAT
      return system_description(code);
    default:
      return "ShellExecuteW failed with code " + std::to_string(code);
  }
}

}  // namespace desktop::updater
