/*
 * Loops until this process either takes the directory's lock and listens, or gets an
 * acknowledgement from the copy holding it. Each round tries the lock again first, so a copy that
 * ended meanwhile lets this one become primary. Failed rounds pause briefly, until the hand-over
 * deadline passes.
 */
#include "single_instance.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace desktop {
namespace {

constexpr std::chrono::milliseconds kRetryPause{50};

}  // namespace

Result<std::optional<PrimaryInstance>> claim_single_instance(const std::string& data_directory,
                                                             std::function<void()> on_request,
                                                             HandOverLimits limits) {
  const std::string lock_file = data_directory + "/instance.lock";
  const std::string socket = data_directory + "/instance.sock";
  const auto deadline = std::chrono::steady_clock::now() + limits.hand_over;
  for (;;) {
    auto lock = InstanceLock::try_acquire(lock_file);
    if (!lock) return Error{lock.error()};
    if (lock.value()) {
      auto listener = InstanceListener::listen(socket, std::move(on_request));
      if (!listener) return Error{listener.error()};
      return std::optional<PrimaryInstance>(PrimaryInstance{std::move(*lock.value()), std::move(listener).value()});
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A try gets what is left of the deadline, capped at `one_try` and at least 1 ms so
    // set_time_limit never sees zero. With 10 s hand-over and 2 s tries, a try starting 9.5 s in
    // gets 500 ms.
    auto asked = ask_running_copy(socket, std::clamp(left, std::chrono::milliseconds(1), limits.one_try));
    if (asked) return std::optional<PrimaryInstance>();
    if (std::chrono::steady_clock::now() >= deadline) {
      return Error{"another copy of the application keeps " + data_directory + " and does not answer: " +
                   asked.error()};
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

}  // namespace desktop
