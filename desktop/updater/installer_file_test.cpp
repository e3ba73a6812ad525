/*
 * Exercises prepare_installer end to end with fixture files and with archives built on the fly,
 * each under a TempDir root. The tests check the fixed file names, the private directory directly
 * below root with 0700 permissions, and that archive entry names never steer the output path. They
 * also check that every refusal leaves root empty.
 */
#include "desktop/updater/installer_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <iterator>

#include "desktop/updater/testing/fixtures.h"
#include "desktop/updater/testing/temp_dir.h"

namespace desktop::updater {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A zip archive with the given entries (name, contents), built in a scratch directory.
std::vector<std::uint8_t> make_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
  TempDir scratch;
  auto path = (scratch.path() / "a.zip").string();
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, contents] : entries) {
    // The source refers to the entry's string without copying it and is read when zip_close writes
    // the archive; entries outlives that call.
    zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
    zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  zip_close(archive);
  return file_bytes(path);
}

TEST(InstallerFile, WritesExecutablesAndPackagesUnderOurOwnNameInAPrivateDirectory) {
  TempDir root;
  struct Case {
    const char* fixture;
    InstallerKind kind;
    const char* name;
  };
  for (auto [fixture, kind, name] : {Case{"installers/setup.exe", InstallerKind::Nsis, "installer.exe"},
                                     Case{"installers/package.msi", InstallerKind::Msi, "installer.msi"}}) {
    auto download = testing::read_bytes(fixture);
    // The 1 MiB limit plays no part for these downloads, because it applies only to archive
    // entries.
    auto prepared = prepare_installer(download, root.path(), 1 << 20);
    ASSERT_TRUE(prepared) << prepared.error();
    EXPECT_EQ(prepared.value().kind, kind);
    EXPECT_EQ(prepared.value().file, prepared.value().directory / name);
    EXPECT_EQ(prepared.value().directory.parent_path(), root.path());
    EXPECT_EQ(file_bytes(prepared.value().file), download);

    struct stat dir_stat, file_stat;
    ASSERT_EQ(stat(prepared.value().directory.c_str(), &dir_stat), 0);
    ASSERT_EQ(stat(prepared.value().file.c_str(), &file_stat), 0);
    // Both the directory and the file must carry exactly owner read, write and execute, with
    // nothing for group or others.
    EXPECT_EQ(dir_stat.st_mode & 0777, 0700u);
    EXPECT_EQ(file_stat.st_mode & 0777, 0700u);
  }
  // Each preparation gets a directory of its own.
  EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 2);
}

TEST(InstallerFile, UnpacksTheInstallerOfAnArchive) {
  TempDir root;
  auto prepared = prepare_installer(testing::read_bytes("installers/update.zip"), root.path(), 1 << 20);
  ASSERT_TRUE(prepared) << prepared.error();
  EXPECT_EQ(prepared.value().kind, InstallerKind::Nsis);
  EXPECT_EQ(prepared.value().file.filename(), "installer.exe");
  EXPECT_EQ(file_bytes(prepared.value().file), testing::read_bytes("installers/setup.exe"));

  // notes.txt comes first and is skipped; "Setup.MSI" matches regardless of case and yields Msi.
  auto msi = prepare_installer(make_zip({{"notes.txt", "n"}, {"Setup.MSI", "package"}}), root.path(), 1 << 20);
  ASSERT_TRUE(msi) << msi.error();
  EXPECT_EQ(msi.value().kind, InstallerKind::Msi);
  EXPECT_EQ(file_bytes(msi.value().file), (std::vector<std::uint8_t>{'p', 'a', 'c', 'k', 'a', 'g', 'e'}));
}

TEST(InstallerFile, NeverWritesWhereAnEntryNameSays) {
  TempDir root;
  // Traversal and absolute names still unpack, but always to root, then a private directory, then
  // installer.exe.
  for (const char* name : {"../../escaped.exe", "/tmp/absolute-updater-test.exe", "dir/../../up.exe"}) {
    auto prepared = prepare_installer(make_zip({{name, "MZ payload"}}), root.path(), 1 << 20);
    ASSERT_TRUE(prepared) << name << ": " << prepared.error();
    EXPECT_EQ(prepared.value().file.parent_path().parent_path(), root.path()) << name;
    EXPECT_EQ(prepared.value().file.filename(), "installer.exe") << name;
  }
  // Nothing may appear where the entry names point.
  EXPECT_FALSE(fs::exists(root.path().parent_path() / "escaped.exe"));
  EXPECT_FALSE(fs::exists("/tmp/absolute-updater-test.exe"));
}

TEST(InstallerFile, RefusesWhatItCannotInstallAndLeavesNothingBehind) {
  TempDir root;
  // 5000 bytes exceed the limit of 4096 used below, so the entry's stated size is refused before
  // any writing.
  auto oversized = make_zip({{"setup.exe", std::string(5000, 'M')}});
  auto corrupt = make_zip({{"setup.exe", std::string(100, 'M')}});
  // Halving the archive cuts off its tail; the expected text is only the prefix common to every
  // libzip read failure.
  corrupt.resize(corrupt.size() / 2);
  struct Case {
    std::vector<std::uint8_t> download;
    std::string failure;
  };
  // Covers an unknown format, an empty download, archives without an installer entry (a directory
  // named setup.exe/ and a name that merely contains .exe), the size limit and a truncated
  // archive.
  for (const auto& [download, failure] : std::vector<Case>{
           {testing::read_bytes("installers/unknown.bin"), "invalid updater binary format"},
           {{}, "invalid updater binary format"},
           {testing::read_bytes("installers/notes-only.zip"), "binary for the current target not found in the archive"},
           {make_zip({{"setup.exe/", ""}, {"readme.exe.txt", "x"}}),
            "binary for the current target not found in the archive"},
           {oversized, "the installer in the update archive is larger than the limit of 4096 bytes"},
           {corrupt, "the update archive cannot be read: "},
       }) {
    auto prepared = prepare_installer(download, root.path(), 4096);
    ASSERT_FALSE(prepared) << failure;
    EXPECT_EQ(prepared.error().substr(0, failure.size()), failure);
    // Each refusal must leave no directory behind, which depends on the Workspace cleanup.
    EXPECT_TRUE(root.empty()) << failure;
  }
}

}  // namespace
}  // namespace desktop::updater
