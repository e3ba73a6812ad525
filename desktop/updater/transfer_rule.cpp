#include "transfer_rule.h"

#include <algorithm>

namespace desktop::updater {
namespace {

std::string seconds(std::chrono::seconds limit) { return std::to_string(limit.count()) + " s"; }

}  // namespace

TransferRule::TransferRule(const TransferLimits& limits, Clock::time_point start)
    : limits_(limits),
      tick_(std::max<Clock::duration>(Clock::duration(std::min(limits.connect, limits.stall)) / 10,
                                      std::chrono::milliseconds(1))),
      enough_(static_cast<std::uint64_t>(limits.stall.count())),
      phase_start_(start) {}

void TransferRule::connecting(Clock::time_point now) {
  // The limit counts from the first attempt at this connection, never from a retry.
  if (connected_ || attempts_ == 0) {
    connected_ = false;
    attempts_ = 0;
    phase_start_ = now;
  }
  ++attempts_;
}

void TransferRule::connected(Clock::time_point now) {
  connected_ = true;
  attempts_ = 0;
  phase_start_ = now;
  arrivals_.clear();
  held_ = 0;
  too_slow_.reset();
}

void TransferRule::requested(Clock::time_point now) { head_awaited_ = now; }

void TransferRule::head_received(Clock::time_point now, std::uint64_t bytes) {
  // A head late between two ticks is not mended by its arrival.
  if (connected_ && !too_slow_) too_slow_ = head_late(now);
  head_awaited_.reset();
  count(now, bytes);
}

void TransferRule::received(Clock::time_point now, std::uint64_t bytes) {
  // The window just before these bytes counts too: a gap that broke the rule between two ticks is not mended
  // by the bytes that end it.
  if (connected_ && !too_slow_ && bytes > 0) too_slow_ = too_slow(now);
  count(now, bytes);
}

void TransferRule::count(Clock::time_point now, std::uint64_t bytes) {
  if (bytes == 0) return;
  arrivals_.emplace_back(now, bytes);
  held_ += bytes;
  while (arrivals_.size() > 1 && held_ - arrivals_.front().second >= enough_) {
    held_ -= arrivals_.front().second;
    arrivals_.pop_front();
  }
}

std::optional<std::string> TransferRule::broken(Clock::time_point now) {
  if (!connected_) {
    if (attempts_ > kConnectionAttempts) {
      return "no connection after " + std::to_string(kConnectionAttempts) + " attempts";
    }
    if (now - phase_start_ >= limits_.connect) return "no connection within " + seconds(limits_.connect);
    return std::nullopt;
  }
  if (too_slow_) return too_slow_;
  if (head_awaited_) return head_late(now);
  return too_slow(now);
}

std::optional<std::string> TransferRule::head_late(Clock::time_point now) const {
  // A request that needs a new connection awaits its head from the connection's making.
  if (!head_awaited_ || now - std::max(*head_awaited_, phase_start_) < limits_.stall) return std::nullopt;
  return "the transfer was too slow: the answer's head was not received whole within " + seconds(limits_.stall);
}

std::optional<std::string> TransferRule::too_slow(Clock::time_point now) {
  if (now - phase_start_ < limits_.stall) return std::nullopt;
  while (!arrivals_.empty() && now - arrivals_.front().first > limits_.stall) {
    held_ -= arrivals_.front().second;
    arrivals_.pop_front();
  }
  if (held_ < enough_) return "the transfer was too slow: less than 1 byte per second for " + seconds(limits_.stall);
  return std::nullopt;
}

}  // namespace desktop::updater
