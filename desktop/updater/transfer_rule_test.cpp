#include "desktop/updater/transfer_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace desktop::updater {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Time = TransferRule::Clock::time_point;

// The real limits: the watchdog asks the rule every 3 s.
constexpr TransferLimits kLimits{};
const Time kStart{};

// Runs a connected transfer on a host that sends a head of 200 bytes at once and then `bytes` every `gap`,
// asking the rule at each tick as the watchdog does; the time from the connection at which the rule broke, or
// nothing by `until`.
std::optional<milliseconds> breaks_after(milliseconds gap, std::uint64_t bytes, seconds until = seconds(300)) {
  TransferRule rule(kLimits, kStart);
  rule.connecting(kStart);
  rule.connected(kStart);
  rule.received(kStart + milliseconds(100), 200);
  Time next_arrival = kStart + milliseconds(100) + gap;
  for (Time tick = kStart + rule.tick(); tick - kStart <= until; tick += rule.tick()) {
    for (; next_arrival <= tick; next_arrival += gap) rule.received(next_arrival, bytes);
    if (rule.broken(tick)) return std::chrono::duration_cast<milliseconds>(tick - kStart);
  }
  return std::nullopt;
}

// A host that sends `bytes` every `gap`.
struct Trickle {
  milliseconds gap;
  std::uint64_t bytes;
};

TEST(TransferRule, EndsEveryTrickleBelowOneByteASecondWithinATickOfTheLimitWhateverItsGaps) {
  for (const auto& [gap, bytes] : std::vector<Trickle>{
           {milliseconds(1100), 1},
           {milliseconds(2000), 1},
           {milliseconds(2500), 1},
           {milliseconds(2800), 1},
           {milliseconds(2900), 1},  // each arrival within a tick of the one before
           {milliseconds(4000), 1},
           {milliseconds(3500), 3},
           {milliseconds(31000), 30},
       }) {
    EXPECT_LE(breaks_after(gap, bytes).value_or(milliseconds::max()), kLimits.stall + seconds(3))
        << bytes << " bytes every " << gap.count() << " ms";
  }
}

TEST(TransferRule, KeepsEveryTransferOfOneByteASecondOrMoreHoweverItsBytesAreGrouped) {
  for (const auto& [gap, bytes] : std::vector<Trickle>{
           {milliseconds(1000), 1},
           {milliseconds(900), 1},
           {milliseconds(2000), 2},
           {milliseconds(29000), 30},
           {milliseconds(10), 16384},
       }) {
    EXPECT_FALSE(breaks_after(gap, bytes)) << bytes << " bytes every " << gap.count() << " ms";
  }
}

TEST(TransferRule, AHostThatFallsSilentIsEndedOneLimitAfterItsLastBytes) {
  TransferRule rule(kLimits, kStart);
  rule.connecting(kStart);
  rule.connected(kStart);
  for (int second = 1; second <= 40; ++second) rule.received(kStart + seconds(second), 1 << 20);
  EXPECT_FALSE(rule.broken(kStart + seconds(70)));
  EXPECT_EQ(rule.broken(kStart + seconds(70) + milliseconds(1)),
            "the transfer was too slow: less than 1 byte per second for 30 s");
}

// A rule whose request was sent at the start, before its connection was made at `connected`.
TransferRule requested_then_connected(Time connected) {
  TransferRule rule(kLimits, kStart);
  rule.requested(kStart);
  rule.connecting(kStart);
  rule.connected(connected);
  return rule;
}

TEST(TransferRule, AnAnswersHeadArrivesWholeWithinTheLimitOfItsRequestOrOfItsNewConnection) {
  const std::string late = "the transfer was too slow: the answer's head was not received whole within 30 s";
  {
    // Sent before its connection is made: the limit counts from the connection.
    TransferRule rule = requested_then_connected(kStart + seconds(10));
    EXPECT_FALSE(rule.broken(kStart + seconds(39)));
    EXPECT_EQ(rule.broken(kStart + seconds(40)), late);
  }
  {
    // On the connection a redirect keeps: from the request, whatever came before it.
    TransferRule rule = requested_then_connected(kStart);
    rule.head_received(kStart + seconds(1), 200);
    rule.requested(kStart + seconds(5));
    EXPECT_FALSE(rule.broken(kStart + seconds(34)));
    EXPECT_EQ(rule.broken(kStart + seconds(35)), late);
  }
  {
    // Arrived too late between two ticks.
    TransferRule rule = requested_then_connected(kStart);
    rule.head_received(kStart + seconds(31), 200);
    EXPECT_EQ(rule.broken(kStart + seconds(31)), late);
  }
  {
    // In time: from then on the body's rule holds.
    TransferRule rule = requested_then_connected(kStart);
    rule.head_received(kStart + seconds(29), 200);
    EXPECT_FALSE(rule.broken(kStart + seconds(59)));
    EXPECT_EQ(rule.broken(kStart + seconds(59) + milliseconds(1)),
              "the transfer was too slow: less than 1 byte per second for 30 s");
  }
}

TEST(TransferRule, AConnectionIsMadeWithinTheLimitFromItsFirstAttemptAndInAFewAttempts) {
  {
    TransferRule rule(kLimits, kStart);
    rule.connecting(kStart);
    rule.connecting(kStart + seconds(20));  // a retry does not give the connection more time
    EXPECT_FALSE(rule.broken(kStart + seconds(29)));
    EXPECT_EQ(rule.broken(kStart + seconds(30)), "no connection within 30 s");
  }
  {
    TransferRule rule(kLimits, kStart);
    for (int attempt = 0; attempt < TransferRule::kConnectionAttempts; ++attempt) rule.connecting(kStart);
    EXPECT_FALSE(rule.broken(kStart));
    rule.connecting(kStart);
    EXPECT_EQ(rule.broken(kStart), "no connection after 3 attempts");
  }
  {
    // A connection a redirect needs after the first was made has a limit and attempts of its own.
    TransferRule rule(kLimits, kStart);
    for (int attempt = 0; attempt < TransferRule::kConnectionAttempts; ++attempt) rule.connecting(kStart);
    rule.connected(kStart + seconds(10));
    rule.received(kStart + seconds(11), 100);
    rule.connecting(kStart + seconds(12));
    EXPECT_FALSE(rule.broken(kStart + seconds(41)));
    EXPECT_EQ(rule.broken(kStart + seconds(42)), "no connection within 30 s");
  }
}

}  // namespace
}  // namespace desktop::updater
