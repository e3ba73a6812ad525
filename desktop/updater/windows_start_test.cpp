#include "desktop/updater/windows_start.h"

#include <gtest/gtest.h>

namespace desktop::updater {
namespace {

TEST(WindowsStart, QuotesArgumentsTheWayTheWindowsParserReadsThem) {
  struct Row {
    const char* raw;
    const char* quoted;
  };
  for (auto [raw, quoted] : std::initializer_list<Row>{
           {"/passive", "/passive"},
           {"", "\"\""},
           {"C:\\Program Files\\a.msi", "\"C:\\Program Files\\a.msi\""},
           {"C:\\dir\\", "C:\\dir\\"},  // no blank: taken as is
           {"C:\\my dir\\", "\"C:\\my dir\\\\\""},  // trailing backslashes doubled before the closing quote
           {"say \"hi\"", "\"say \\\"hi\\\"\""},
           {"a\\\"b", "\"a\\\\\\\"b\""},  // backslashes before a quote doubled, plus one for the quote
           {"a\\\\b c", "\"a\\\\b c\""},  // backslashes elsewhere stay as they are
           {"tab\there", "\"tab\there\""},
       }) {
    EXPECT_EQ(quote_windows_argument(raw), quoted) << raw;
  }
}

TEST(WindowsStart, NsisStartsTheInstallerPassivelyWithoutRelaunch) {
  PreparedInstaller nsis{InstallerKind::Nsis, "C:\\Temp\\vra update", "C:\\Temp\\vra update\\installer.exe"};
  auto open = windows_shell_open(nsis, "C:\\Windows");
  EXPECT_EQ(open.file, "C:\\Temp\\vra update\\installer.exe");
  EXPECT_EQ(open.parameters, "/P /UPDATE");
}

TEST(WindowsStart, MsiGoesThroughMsiexecWithTheQuotedPackage) {
  PreparedInstaller msi{InstallerKind::Msi, "C:\\Temp\\vra update", "C:\\Temp\\vra update\\installer.msi"};
  auto open = windows_shell_open(msi, "C:\\Windows");
  EXPECT_EQ(open.file, "C:\\Windows\\System32\\msiexec.exe");
  EXPECT_EQ(open.parameters, "/i \"C:\\Temp\\vra update\\installer.msi\" /passive /promptrestart");
  EXPECT_EQ(windows_shell_open(msi, std::nullopt).file, "msiexec.exe");
}

TEST(WindowsStart, DescribesEveryFailedStart) {
  auto system = [](long code) { return "system text " + std::to_string(code); };
  struct Row {
    long code;
    const char* text;
  };
  for (auto [code, text] : std::initializer_list<Row>{
           {0, "the system is out of memory or resources"},
           {8, "the system is out of memory or resources"},
           {26, "a sharing violation occurred"},
           {27, "no application is associated with the installer"},
           {31, "no application is associated with the installer"},
           {28, "the DDE transaction failed"},
           {29, "the DDE transaction failed"},
           {30, "the DDE transaction failed"},
           {32, "the specified DLL was not found"},
           {2, "system text 2"},
           {3, "system text 3"},
           {5, "system text 5"},
           {11, "system text 11"},
           {1, "ShellExecuteW failed with code 1"},
           {25, "ShellExecuteW failed with code 25"},
       }) {
    EXPECT_EQ(describe_shell_execute_failure(code, system), text) << code;
  }
}

}  // namespace
}  // namespace desktop::updater
