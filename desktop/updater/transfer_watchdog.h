#pragma once
// Keeps a request to its transfer rule (transfer_rule.h) on the steady clock: a thread of the watchdog's own
// checks the rule while the request blocks in the HTTP library, and cancels the request when the rule is
// broken.
#include <gio/gio.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "transfer_rule.h"

namespace desktop::updater {

class TransferWatchdog {
 public:
  explicit TransferWatchdog(const TransferLimits& limits);
  ~TransferWatchdog();
  TransferWatchdog(const TransferWatchdog&) = delete;
  TransferWatchdog& operator=(const TransferWatchdog&) = delete;

  /// Cancelled when the request is to end: every blocking step of the request takes it.
  GCancellable* cancellable() const { return cancellable_; }

  /// An attempt to make a connection starts (the first, one a redirect needs, or a retry).
  void connecting();
  /// The connection is made: from now on the host's bytes are counted.
  void connected();
  /// A request is sent: its answer's head is awaited.
  void requested();
  /// The HTTP library has read the answer's head whole, `bytes` long.
  void head_received(std::uint64_t bytes);
  /// A part of the body arrived.
  void received(std::uint64_t bytes);

  /// Why the watchdog ended the request; nothing while the rule holds.
  std::optional<std::string> failure() const;

 private:
  using Clock = TransferRule::Clock;
  void watch();
  // Keeps the first reason given and wakes the thread, which ends the request. With the lock held.
  void fail(std::string reason);

  TransferRule rule_;
  GCancellable* const cancellable_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::optional<std::string> failure_;
  std::thread thread_;  // last: it starts once everything it reads is in place
};

}  // namespace desktop::updater
