/*
 * Checks start_installer on a POSIX host. Windows installers fail with the system's reason, and a
 * script run as an NSIS installer shows that the arguments arrive verbatim, with no shell
 * expansion.
 */
#include "desktop/updater/installer_start.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "desktop/updater/testing/fixtures.h"
#include "desktop/updater/testing/temp_dir.h"

namespace desktop::updater {
namespace {

using testing::TempDir;

TEST(InstallerStart, AWindowsInstallerCannotStartHereAndSaysWhy) {
  TempDir root;
  auto nsis = prepare_installer(testing::read_bytes("installers/setup.exe"), root.path(), 1 << 20);
  ASSERT_TRUE(nsis);
  Status started = start_installer(nsis.value());
  ASSERT_FALSE(started);
  // A Windows executable is not a format this system can run, so the spawn reports ENOEXEC.
  EXPECT_EQ(started.error(), "the installer could not be started: Exec format error");

  ::unsetenv("SYSTEMROOT");
  auto msi = prepare_installer(testing::read_bytes("installers/package.msi"), root.path(), 1 << 20);
  ASSERT_TRUE(msi);
  started = start_installer(msi.value());
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "the installer could not be started: No such file or directory");
}

TEST(InstallerStart, PassesTheArgumentsAsAVectorWithoutAShell) {
  // A runnable stand-in for the installer records the arguments it receives, one per line.
  TempDir root;
  auto out = root.path() / "arguments.txt";
  // A shell would split the space and expand "$(x)" in this file name; the spawn must still find
  // the file.
  PreparedInstaller installer{InstallerKind::Nsis, root.path(), root.path() / "installer $(x).exe"};
  {
    std::ofstream script(installer.file);
    // Output goes to a .tmp file and is then renamed, so out exists only once it is complete.
    script << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << out.string() << ".tmp'\nmv '"
           << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  std::filesystem::permissions(installer.file, std::filesystem::perms::owner_all);

  Status started = start_installer(installer);
  ASSERT_TRUE(started) << started.error();
  // Polls for at most 500 × 10 ms, about five seconds, because start_installer does not wait for
  // the process.
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(out);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "/P\n/UPDATE\n");
}

}  // namespace
}  // namespace desktop::updater
