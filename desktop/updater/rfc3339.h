#pragma once
// RFC 3339 date-times, as release manifests give their publication date.
#include <chrono>
#include <compare>
#include <optional>
#include <string_view>

namespace desktop::updater {

/// An instant in UTC: whole seconds since 1970 (before it, negative) and the fraction of the
/// second. Every date-time from year 0000 to 9999 with any offset fits, where a nanosecond count
/// would overflow outside the years 1678 to 2261.
struct UtcTime {
  std::chrono::sys_seconds seconds;
  std::chrono::nanoseconds fraction{0};  // 0 <= fraction < 1 s

  auto operator<=>(const UtcTime&) const = default;
};

/// The instant the text names, or nothing when it is not an RFC 3339 date-time.
std::optional<UtcTime> parse_rfc3339(std::string_view text);

}  // namespace desktop::updater
