#pragma once
// The pending update: at most one release found by update_check and not yet taken by
// update_install, behind a lock. Kept in the application's managed state.
#include <mutex>
#include <optional>
#include <utility>

#include "desktop/updater/update_client.h"

namespace update {

// The release record the update client's check produces and its install consumes.
using PendingUpdate = desktop::updater::PendingUpdate;

class UpdateState {
 public:
  // Puts `update` in place of whatever was pending.
  void put(PendingUpdate update) {
    std::lock_guard lock(mutex_);
    pending_ = std::move(update);
  }

  // Takes the pending update out, leaving nothing pending.
  std::optional<PendingUpdate> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::optional<PendingUpdate> pending_;
};

}  // namespace update
