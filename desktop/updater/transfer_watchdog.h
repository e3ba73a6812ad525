#pragma once
// The one stall rule of a request, over the whole exchange: its connection (proxy tunnel and TLS
// handshake included) is made within the connection limit, and from then on the host never sends
// less than one byte per second over the stall limit, head and body alike. A thread of the
// watchdog's own checks the rule while the request blocks in the HTTP library, and cancels the
// request when the rule is broken.
#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "http_client.h"

namespace desktop::updater {

class TransferWatchdog {
 public:
  explicit TransferWatchdog(const TransferLimits& limits);
  ~TransferWatchdog();
  TransferWatchdog(const TransferWatchdog&) = delete;
  TransferWatchdog& operator=(const TransferWatchdog&) = delete;

  /// Cancelled when the rule is broken: every blocking step of the request takes it.
  GCancellable* cancellable() const { return cancellable_; }

  /// A connection is being made (the first, or one a redirect needs): the connection limit starts.
  void connecting();
  /// The connection is made: from now on the host's bytes are counted.
  void connected();
  /// Bytes the host sent: a head once the HTTP library has read it whole, or a part of the body.
  void received(std::uint64_t bytes);

  /// Why the watchdog ended the request; nothing while the rule holds.
  std::optional<std::string> failure() const;

 private:
  using Clock = std::chrono::steady_clock;
  void watch();

  const TransferLimits limits_;
  const Clock::duration tick_;
  GCancellable* const cancellable_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool connected_ = false;
  Clock::time_point phase_start_ = Clock::now();
  // The bytes received within the last stall limit, as (time of the latest arrival, bytes) per tick.
  std::deque<std::pair<Clock::time_point, std::uint64_t>> arrivals_;
  std::uint64_t window_bytes_ = 0;
  std::optional<std::string> failure_;
  std::thread thread_;  // last: it starts once everything it reads is in place
};

}  // namespace desktop::updater
