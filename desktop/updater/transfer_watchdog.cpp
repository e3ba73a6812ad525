#include "transfer_watchdog.h"

#include <utility>

namespace desktop::updater {

TransferWatchdog::TransferWatchdog(const TransferLimits& limits)
    : rule_(limits, Clock::now()), cancellable_(g_cancellable_new()), thread_([this] { watch(); }) {}

TransferWatchdog::~TransferWatchdog() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  g_object_unref(cancellable_);
}

void TransferWatchdog::connecting() {
  std::lock_guard lock(mutex_);
  const auto now = Clock::now();
  rule_.connecting(now);
  // Attempts that follow one another faster than a tick are stopped by the one that breaks the rule.
  if (auto broken = rule_.broken(now)) fail(std::move(*broken));
}

void TransferWatchdog::connected() {
  std::lock_guard lock(mutex_);
  rule_.connected(Clock::now());
}

void TransferWatchdog::requested() {
  std::lock_guard lock(mutex_);
  rule_.requested(Clock::now());
}

void TransferWatchdog::head_received(std::uint64_t bytes) {
  std::lock_guard lock(mutex_);
  rule_.head_received(Clock::now(), bytes);
}

void TransferWatchdog::received(std::uint64_t bytes) {
  std::lock_guard lock(mutex_);
  rule_.received(Clock::now(), bytes);
}

std::optional<std::string> TransferWatchdog::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void TransferWatchdog::fail(std::string reason) {
  if (failure_) return;
  failure_ = std::move(reason);
  wake_.notify_one();
}

void TransferWatchdog::watch() {
  std::unique_lock lock(mutex_);
  while (!failure_) {
    if (wake_.wait_for(lock, rule_.tick(), [this] { return stop_ || failure_; }) && stop_) return;
    if (auto broken = rule_.broken(Clock::now())) fail(std::move(*broken));
  }
  lock.unlock();
  // Here alone, never within a handler of the HTTP library (it would free the request under itself),
  // and outside the lock: cancelling runs the library's handlers on this thread.
  g_cancellable_cancel(cancellable_);
}

}  // namespace desktop::updater
