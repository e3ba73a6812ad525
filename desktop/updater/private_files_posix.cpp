#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "private_files.h"

namespace desktop::updater {
namespace {

// Large single writes are slower here than moderate pieces (the kernel's dirty-page throttling).
constexpr std::size_t kWritePiece = 1 << 20;

Error system_failure(const std::string& what, int error) { return Error(what + ": " + std::strerror(error)); }

}  // namespace

Result<std::filesystem::path> create_private_directory(const std::filesystem::path& parent) {
  std::string pattern = (parent / "vra-update-XXXXXX").string();
  // mkdtemp creates the directory itself with mode 0700 and fails rather than reuse a name.
  if (::mkdtemp(pattern.data()) == nullptr) {
    return system_failure("cannot create a temporary directory under " + parent.string(), errno);
  }
  return std::filesystem::path(pattern);
}

Result<std::unique_ptr<NewFile>> NewFile::create(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (fd < 0) return system_failure("cannot create " + path.string(), errno);
  return std::unique_ptr<NewFile>(new NewFile(fd, path));
}

NewFile::~NewFile() {
  if (fd_ >= 0) ::close(fd_);
}

Status NewFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), std::min<std::size_t>(bytes.size(), kWritePiece));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return system_failure("cannot write " + path_.string(), errno);
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return success();
}

Status NewFile::close() {
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return system_failure("cannot write " + path_.string(), errno);
  return success();
}

}  // namespace desktop::updater
