#include "single_instance.h"

#include <chrono>
#include <thread>

namespace desktop {
namespace {

// How long a later copy keeps trying to reach the running one: it may still be starting (it holds
// the lock before it listens) or be ending (then the lock comes free).
constexpr std::chrono::seconds kHandOverTime{10};
constexpr std::chrono::milliseconds kAnswerTime{2000};
constexpr std::chrono::milliseconds kRetryPause{50};

}  // namespace

Result<std::optional<PrimaryInstance>> claim_single_instance(const std::string& data_directory,
                                                             std::function<void()> on_request) {
  const std::string lock_file = data_directory + "/instance.lock";
  const std::string socket = data_directory + "/instance.sock";
  const auto deadline = std::chrono::steady_clock::now() + kHandOverTime;
  for (;;) {
    auto lock = InstanceLock::try_acquire(lock_file);
    if (!lock) return Error{lock.error()};
    if (lock.value()) {
      auto listener = InstanceListener::listen(socket, std::move(on_request));
      if (!listener) return Error{listener.error()};
      return std::optional<PrimaryInstance>(PrimaryInstance{std::move(*lock.value()), std::move(listener).value()});
    }
    auto asked = ask_running_copy(socket, kAnswerTime);
    if (asked) return std::optional<PrimaryInstance>();
    if (std::chrono::steady_clock::now() >= deadline) {
      return Error{"another copy of the application keeps " + data_directory + " and does not answer: " +
                   asked.error()};
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

}  // namespace desktop
