#pragma once
// Turns a verified download into an installer file on disk: the download itself (an executable or
// an MSI package) or the installer inside a zip archive.
#include <cstdint>
#include <filesystem>
#include <span>

#include "desktop/result.h"
#include "private_files.h"

namespace desktop::updater {

enum class InstallerKind { Nsis, Msi };

struct PreparedInstaller {
  InstallerKind kind;
  std::filesystem::path directory;  // the private directory holding it
  std::filesystem::path file;
  // Keeps the directory in use until the installer has started (or this process has ended).
  std::shared_ptr<const DirectoryHold> hold{};
};

/// Writes the installer into a new private directory under `temp_root`. The file's name is ours
/// ("installer.exe" or "installer.msi"), never one taken from the archive; an installer inside an
/// archive may unpack to at most `max_unpacked` bytes.
Result<PreparedInstaller> prepare_installer(std::span<const std::uint8_t> download,
                                            const std::filesystem::path& temp_root, std::uint64_t max_unpacked);

}  // namespace desktop::updater
