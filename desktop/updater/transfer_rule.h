#pragma once
// The one stall rule of a request, kept on times it is given (the watchdog gives it the clock's): each
// connection the request needs is made within the connection limit, counted from the first attempt to make
// it, and in a few attempts; the head of each answer is received whole within the stall limit of its
// request's sending (or of its connection's making, when the request needs a new one); from then on the host
// never sends less than one byte per second over the stall limit, whatever the gaps between its bytes. The
// head is seen only once the HTTP library has read it whole, so its bytes cannot be timed as they arrive.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "http_client.h"

namespace desktop::updater {

class TransferRule {
 public:
  using Clock = std::chrono::steady_clock;
  /// The attempts one connection may take (the proxy, the tunnel and the TLS handshake each time).
  static constexpr int kConnectionAttempts = 3;

  TransferRule(const TransferLimits& limits, Clock::time_point start);

  /// How often `broken` is to be asked: a tenth of the shorter limit.
  Clock::duration tick() const { return tick_; }

  /// An attempt to make a connection starts (the first, one a redirect needs, or a retry).
  void connecting(Clock::time_point now);
  /// The connection is made: from now on the host's bytes are counted.
  void connected(Clock::time_point now);
  /// A request is sent (the first, or one a redirect asks for): its answer's head is awaited.
  void requested(Clock::time_point now);
  /// The head of the answer arrived whole, `bytes` long.
  void head_received(Clock::time_point now, std::uint64_t bytes);
  /// Bytes of the body the host sent.
  void received(Clock::time_point now, std::uint64_t bytes);

  /// Why the rule is broken at `now`, if it is.
  std::optional<std::string> broken(Clock::time_point now);

 private:
  // Less than the limit's worth of bytes within the stall limit before `now`: why, if so.
  std::optional<std::string> too_slow(Clock::time_point now);
  // The awaited head not received whole within the stall limit by `now`: why, if so.
  std::optional<std::string> head_late(Clock::time_point now) const;
  void count(Clock::time_point now, std::uint64_t bytes);

  const TransferLimits limits_;
  const Clock::duration tick_;
  // The bytes that make the limit's worth (one per second of it): the oldest of them must be younger than the
  // stall limit.
  const std::uint64_t enough_;
  bool connected_ = false;
  int attempts_ = 0;
  Clock::time_point phase_start_;
  std::optional<Clock::time_point> head_awaited_;  // since the request was sent, while its head is awaited
  // The latest arrivals, as (time, bytes), oldest first: only as many as it takes to hold `enough_` bytes
  // without the oldest, so at most `enough_` + 1 of them.
  std::deque<std::pair<Clock::time_point, std::uint64_t>> arrivals_;
  std::uint64_t held_ = 0;
  std::optional<std::string> too_slow_;  // once broken, the transfer stays too slow
};

}  // namespace desktop::updater
