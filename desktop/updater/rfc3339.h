#pragma once
// RFC 3339 date-times, as release manifests give their publication date.
#include <chrono>
#include <optional>
#include <string_view>

namespace desktop::updater {

using UtcTime = std::chrono::sys_time<std::chrono::nanoseconds>;

/// The instant the text names, or nothing when it is not an RFC 3339 date-time.
std::optional<UtcTime> parse_rfc3339(std::string_view text);

}  // namespace desktop::updater
