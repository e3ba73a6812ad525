#pragma once
// One running copy of the application per data directory, so that a single web view process owns
// the stored data: the first copy holds the directory's lock and listens for later copies; a later
// copy asks it to bring its window to the front and then ends.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "instance_channel.h"
#include "instance_lock.h"
#include "result.h"

namespace desktop {

// The running copy's hold on its data directory, for the life of the process.
struct PrimaryInstance {
  InstanceLock lock;
  std::unique_ptr<InstanceListener> listener;
};

// How long a later copy keeps trying to reach the running one, and how long one try may take.
struct HandOverLimits {
  // The running copy may still be starting (it holds the lock before it listens) or be ending
  // (then the lock comes free).
  std::chrono::milliseconds hand_over{10'000};
  std::chrono::milliseconds one_try{2'000};
};

// Makes this process the data directory's primary copy, whose `on_request` then runs (on a thread
// of its own) each time a later copy starts; or, when another copy runs, asks it to bring its window
// to the front and answers nothing. Fails once the running copy has not answered within the
// hand-over time, whatever state it is in (stopped, stuck or gone).
Result<std::optional<PrimaryInstance>> claim_single_instance(const std::string& data_directory,
                                                             std::function<void()> on_request,
                                                             HandOverLimits limits = {});

}  // namespace desktop
