/*
 * Takes an exclusive, non-blocking flock on the lock file and keeps its descriptor as long as the
 * InstanceLock lives. The lock is given up when that descriptor is closed, by the destructor or by
 * move-assigning over a held lock.
 */
#include "instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace desktop {

Result<std::optional<InstanceLock>> InstanceLock::try_acquire(const std::string& file) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Error{"cannot open the lock file " + file + ": " + std::strerror(errno)};
  // flock belongs to the open file, not the process: it ends with the last descriptor of it.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::optional<InstanceLock>(InstanceLock(fd));
  const int error = errno;
  ::close(fd);
  // EWOULDBLOCK means another open file holds the lock, which is an empty optional rather than an
  // error.
  if (error == EWOULDBLOCK) return std::optional<InstanceLock>();
  return Error{"cannot lock " + file + ": " + std::strerror(error)};
}

// The moved-from lock keeps -1, so only one destructor closes the descriptor.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace desktop
