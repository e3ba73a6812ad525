#include "transfer_watchdog.h"

#include <algorithm>

namespace desktop::updater {

TransferWatchdog::TransferWatchdog(const TransferLimits& limits)
    : limits_(limits),
      tick_(std::max<Clock::duration>(Clock::duration(std::min(limits.connect, limits.stall)) / 10,
                                      std::chrono::milliseconds(1))),
      cancellable_(g_cancellable_new()), thread_([this] { watch(); }) {}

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
  connected_ = false;
  phase_start_ = Clock::now();
}

void TransferWatchdog::connected() {
  std::lock_guard lock(mutex_);
  connected_ = true;
  phase_start_ = Clock::now();
  arrivals_.clear();
  window_bytes_ = 0;
}

void TransferWatchdog::received(std::uint64_t bytes) {
  const auto now = Clock::now();
  std::lock_guard lock(mutex_);
  window_bytes_ += bytes;
  // Arrivals within one tick share an entry, dated by the latest.
  if (!arrivals_.empty() && now - arrivals_.back().first < tick_) {
    arrivals_.back() = {now, arrivals_.back().second + bytes};
  } else {
    arrivals_.emplace_back(now, bytes);
  }
}

std::optional<std::string> TransferWatchdog::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void TransferWatchdog::watch() {
  const auto seconds = [](std::chrono::seconds limit) { return std::to_string(limit.count()) + " s"; };
  std::unique_lock lock(mutex_);
  while (!failure_) {
    if (wake_.wait_for(lock, tick_, [this] { return stop_; })) return;
    const auto now = Clock::now();
    if (!connected_) {
      if (now - phase_start_ >= limits_.connect) failure_ = "no connection within " + seconds(limits_.connect);
      continue;
    }
    if (now - phase_start_ < limits_.stall) continue;
    while (!arrivals_.empty() && now - arrivals_.front().first >= limits_.stall) {
      window_bytes_ -= arrivals_.front().second;
      arrivals_.pop_front();
    }
    if (window_bytes_ < static_cast<std::uint64_t>(limits_.stall.count())) {
      failure_ = "the transfer was too slow: less than 1 byte per second for " + seconds(limits_.stall);
    }
  }
  lock.unlock();
  // Outside the lock: cancelling runs the HTTP library's handlers on this thread.
  g_cancellable_cancel(cancellable_);
}

}  // namespace desktop::updater
