#pragma once
// One running copy of the application per data directory, so that a single web view process owns
// the stored data: the first copy holds the directory's lock and listens for later copies; a later
// copy asks it to bring its window to the front and then ends.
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

// Makes this process the data directory's primary copy, whose `on_request` then runs (on a thread
// of its own) each time a later copy starts; or, when another copy runs, asks it to bring its window
// to the front and answers nothing. Fails when the running copy does not answer for some seconds.
Result<std::optional<PrimaryInstance>> claim_single_instance(const std::string& data_directory,
                                                             std::function<void()> on_request);

}  // namespace desktop
