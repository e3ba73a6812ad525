#pragma once
// Files only the current user can reach: a fresh directory created exclusively, and new files in it
// that must not exist yet (no following of links, no reuse of a name someone else placed).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "desktop/result.h"

namespace desktop::updater {

/// This process's hold on a directory it made: while the hold lives (at most as long as the process),
/// the directory is in use.
class DirectoryHold {
 public:
  explicit DirectoryHold(int fd) : fd_(fd) {}
  ~DirectoryHold();
  DirectoryHold(const DirectoryHold&) = delete;
  DirectoryHold& operator=(const DirectoryHold&) = delete;

 private:
  int fd_;
};

struct PrivateDirectory {
  std::filesystem::path path;
  std::shared_ptr<const DirectoryHold> hold;
};

/// Creates a new directory with a random name under `parent`, readable by the user only, and held.
Result<PrivateDirectory> create_private_directory(const std::filesystem::path& parent);

/// Removes the directories create_private_directory made under `parent` that no process holds any
/// more: what work cut off by the end of its process left behind. Others are left alone.
void remove_abandoned_directories(const std::filesystem::path& parent);

/// A file being written that did not exist before; executable by the user.
class NewFile {
 public:
  static Result<std::unique_ptr<NewFile>> create(const std::filesystem::path& path);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  Status write(std::span<const std::uint8_t> bytes);
  Status close();

 private:
  explicit NewFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::filesystem::path path_;
};

}  // namespace desktop::updater
