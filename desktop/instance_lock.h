#pragma once
// The lock that makes one process the owner of a data directory. The system releases it when the
// process ends in any way, so a copy that crashed never leaves a stale lock behind.
#include <optional>
#include <string>

#include "result.h"

namespace desktop {

class InstanceLock {
 public:
  // Takes the lock on `file` (created when missing) for this process; nothing when another holds it.
  static Result<std::optional<InstanceLock>> try_acquire(const std::string& file);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  ~InstanceLock();

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace desktop
