/*
 * Turns a downloaded update into an installer file inside a fresh private directory.
 * prepare_installer chooses the path by the download's leading bytes. A zip archive goes through
 * unpack_installer, which streams out the first entry whose name ends in .exe or .msi. An
 * executable or MSI package is written as it is. Both paths end in write_installer, which creates
 * a Workspace and writes and closes the file under a fixed name; only then does it hand the
 * directory to the caller. Any earlier failure lets the Workspace destructor delete the directory
 * and whatever was written into it.
 */
#include "installer_file.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "private_files.h"

namespace desktop::updater {
namespace {

constexpr std::array<std::uint8_t, 4> kZipMagic{'P', 'K', 3, 4};
constexpr std::array<std::uint8_t, 2> kExeMagic{'M', 'Z'};
constexpr std::array<std::uint8_t, 8> kMsiMagic{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// True only when data holds at least N bytes and they equal magic; shorter input, an empty
// download included, never matches.
template <std::size_t N>
bool starts_with(std::span<const std::uint8_t> data, const std::array<std::uint8_t, N>& magic) {
  return data.size() >= N && std::equal(magic.begin(), magic.end(), data.begin());
}

// Any kind other than Msi gets the .exe name, so the name on disk never comes from the download or
// from an archive entry.
const char* file_name(InstallerKind kind) { return kind == InstallerKind::Msi ? "installer.msi" : "installer.exe"; }

// Case-insensitive suffix test that lowers only ASCII A to Z in name; the extensions passed in are
// already lower case. Example: "Setup.MSI" gives Msi, while "setup.exe/" and "readme.exe.txt" give
// nothing.
std::optional<InstallerKind> kind_by_extension(std::string_view name) {
  auto ends_with = [&](std::string_view ext) {
    return name.size() >= ext.size() &&
           std::equal(ext.begin(), ext.end(), name.end() - ext.size(),
                      [](char e, char c) { return e == (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  };
  if (ends_with(".exe")) return InstallerKind::Nsis;
  if (ends_with(".msi")) return InstallerKind::Msi;
  return std::nullopt;
}

// Deleter for unique_ptr: zip_discard closes an archive without writing changes, and zip_fclose
// closes an opened entry.
struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Builds the message from libzip's error text, then releases the error, so each failure before the
// archive opens finalises the zip_error_t exactly once.
Error zip_failure(zip_error_t* error) {
  Error failure = Error(std::string("the update archive cannot be read: ") + zip_error_strerror(error));
  zip_error_fini(error);
  return failure;
}

// A private directory holding one new file; removed again unless `keep` is called.
class Workspace {
 public:
  static Result<Workspace> create(const std::filesystem::path& root) {
    auto dir = create_private_directory(root);
    if (!dir) return Error{dir.error()};
    return Workspace(std::move(dir).value());
  }
  // Moving clears the source path, so only the moved-to Workspace deletes the directory.
  Workspace(Workspace&& other) noexcept : dir_(std::move(other.dir_)) { other.dir_.path.clear(); }
  // Removal errors are ignored; an empty path marks a directory that was kept or moved away.
  ~Workspace() {
    std::error_code ignored;
    if (!dir_.path.empty()) std::filesystem::remove_all(dir_.path, ignored);
  }
  const std::filesystem::path& dir() const { return dir_.path; }
  // Hands the directory out and leaves an empty one behind, so the destructor no longer removes
  // anything.
  PrivateDirectory keep() { return std::exchange(dir_, {}); }

 private:
  explicit Workspace(PrivateDirectory dir) : dir_(std::move(dir)) {}
  PrivateDirectory dir_;
};

// write_contents gets the open NewFile and returns a Status. The directory is kept only after both
// the write and the close succeed, so a partial or unclosed file is deleted with its Workspace
// instead of reaching the caller.
Result<PreparedInstaller> write_installer(InstallerKind kind, const std::filesystem::path& root,
                                          const auto& write_contents) {
  auto workspace = Workspace::create(root);
  if (!workspace) return Error{workspace.error()};
  // path is taken before keep(); the directory stays on disk, so the path remains valid after the
  // Workspace lets it go.
  auto path = workspace.value().dir() / file_name(kind);
  auto file = NewFile::create(path);
  if (!file) return Error{file.error()};
  if (Status written = write_contents(*file.value()); !written) return Error{written.error()};
  if (Status closed = file.value()->close(); !closed) return Error{closed.error()};
  auto kept = workspace.value().keep();
  return PreparedInstaller{kind, std::move(kept.path), path, std::move(kept.hold)};
}

Result<PreparedInstaller> unpack_installer(std::span<const std::uint8_t> archive_bytes,
                                           const std::filesystem::path& root, std::uint64_t max_unpacked) {
  zip_error_t error;
  zip_error_init(&error);
  // Flag 0 leaves archive_bytes owned by the caller, so the span must outlive the archive; both
  // end with this call.
  zip_source_t* source = zip_source_buffer_create(archive_bytes.data(), archive_bytes.size(), 0, &error);
  if (!source) return zip_failure(&error);
  // ZIP_CHECKCONS asks libzip to run its stricter consistency checks while opening.
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    // When opening fails the source still belongs to this code and is freed here; after a
    // successful open the archive owns it.
    zip_source_free(source);
    return zip_failure(&error);
  }
  zip_error_fini(&error);

  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  // Entries are scanned in archive order, and the first with an installer extension decides the
  // result, success or failure; later entries are never looked at.
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
    auto kind = name ? kind_by_extension(name) : std::nullopt;
    if (!kind) continue;

    zip_stat_t stat;
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
      return Error(std::string("the update archive cannot be read: ") + zip_strerror(archive.get()));
    }
    const std::string too_large =
        "the installer in the update archive is larger than the limit of " + std::to_string(max_unpacked) + " bytes";
    // A stated size over the limit is refused before anything is written, e.g. a 5000-byte entry
    // against a limit of 4096.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > max_unpacked) return Error(too_large);

    std::unique_ptr<zip_file_t, ZipCloser> entry(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
    if (!entry) return Error(std::string("the update archive cannot be read: ") + zip_strerror(archive.get()));
    // The read loop runs inside write_installer, so any error it returns removes the new
    // directory; entry is captured by reference and lives until this return completes.
    return write_installer(*kind, root, [&](NewFile& file) -> Status {
      std::array<std::uint8_t, 1 << 16> buffer;
      std::uint64_t total = 0;
      for (;;) {
        zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (n < 0) return Error(std::string("the update archive cannot be read: ") + zip_file_strerror(entry.get()));
        if (n == 0) return success();
        // The stated size may lie; the limit holds for what actually comes out.
        total += static_cast<std::uint64_t>(n);
        // Checked before the chunk is written, so no more than max_unpacked bytes reach disk: an
        // entry that states a small size but yields 5000 bytes fails on its first 64 KiB read
        // against 4096, with nothing written.
        if (total > max_unpacked) return Error(too_large);
        if (Status written = file.write({buffer.data(), static_cast<std::size_t>(n)}); !written) return written;
      }
    });
  }
  // Reached when no entry name ends in .exe or .msi, an empty archive included.
  return Error("binary for the current target not found in the archive");
}

}  // namespace

Result<PreparedInstaller> prepare_installer(std::span<const std::uint8_t> download,
                                            const std::filesystem::path& temp_root, std::uint64_t max_unpacked) {
  // Zip is tested first; the executable and MSI signatures differ in their first byte, so at most
  // one of them sets kind.
  if (starts_with(download, kZipMagic)) return unpack_installer(download, temp_root, max_unpacked);
  std::optional<InstallerKind> kind;
  if (starts_with(download, kExeMagic)) kind = InstallerKind::Nsis;
  if (starts_with(download, kMsiMagic)) kind = InstallerKind::Msi;
  if (!kind) return Error("invalid updater binary format");
  // The whole download is written in one call; max_unpacked is not applied on this path.
  return write_installer(*kind, temp_root, [&](NewFile& file) { return file.write(download); });
}

}  // namespace desktop::updater
