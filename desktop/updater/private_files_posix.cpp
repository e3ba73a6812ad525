#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "private_files.h"

namespace desktop::updater {
namespace {

// Large single writes are slower here than moderate pieces (the kernel's dirty-page throttling).
constexpr std::size_t kWritePiece = 1 << 20;

constexpr std::string_view kPrefix = "vra-update-";
// Made in a directory once it is held: a directory with the mark that nobody holds is abandoned.
constexpr const char* kMark = ".held-by-its-maker";

Error system_failure(const std::string& what, int error) { return Error(what + ": " + std::strerror(error)); }

int open_directory(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

DirectoryHold::~DirectoryHold() { ::close(fd_); }

Result<PrivateDirectory> create_private_directory(const std::filesystem::path& parent) {
  std::string pattern = (parent / (std::string(kPrefix) + "XXXXXX")).string();
  // mkdtemp creates the directory itself with mode 0700 and fails rather than reuse a name.
  if (::mkdtemp(pattern.data()) == nullptr) {
    return system_failure("cannot create a temporary directory under " + parent.string(), errno);
  }
  // The hold is a lock on the directory, which the system lets go when the process ends in any way.
  int fd = open_directory(pattern);
  int mark = -1;
  if (fd < 0 || ::flock(fd, LOCK_EX) != 0 ||
      (mark = ::openat(fd, kMark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)) < 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return system_failure("cannot hold the temporary directory " + pattern, error);
  }
  ::close(mark);
  return PrivateDirectory{pattern, std::make_shared<const DirectoryHold>(fd)};
}

void remove_abandoned_directories(const std::filesystem::path& parent) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(parent, error), end; !error && entry != end; entry.increment(error)) {
    const auto path = entry->path();
    if (!path.filename().string().starts_with(kPrefix)) continue;
    int fd = open_directory(path);  // only a directory, never a link to one
    if (fd < 0) continue;
    struct stat owner {};
    if (::fstat(fd, &owner) == 0 && owner.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::faccessat(fd, kMark, F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    ::close(fd);
  }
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
