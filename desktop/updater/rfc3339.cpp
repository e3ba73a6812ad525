#include "rfc3339.h"

namespace desktop::updater {
namespace {

// Reads exactly `count` digits at `at`, advancing it.
std::optional<int> digits(std::string_view s, std::size_t& at, std::size_t count) {
  if (at + count > s.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    char c = s[at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  at += count;
  return value;
}

bool expect(std::string_view s, std::size_t& at, std::string_view any_of) {
  if (at >= s.size() || any_of.find(s[at]) == std::string_view::npos) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<UtcTime> parse_rfc3339(std::string_view s) {
  using namespace std::chrono;
  std::size_t at = 0;
  auto y = digits(s, at, 4);
  if (!y || !expect(s, at, "-")) return std::nullopt;
  auto mo = digits(s, at, 2);
  if (!mo || !expect(s, at, "-")) return std::nullopt;
  auto d = digits(s, at, 2);
  if (!d || !expect(s, at, "Tt ")) return std::nullopt;
  auto h = digits(s, at, 2);
  if (!h || !expect(s, at, ":")) return std::nullopt;
  auto mi = digits(s, at, 2);
  if (!mi || !expect(s, at, ":")) return std::nullopt;
  auto sec = digits(s, at, 2);
  if (!sec) return std::nullopt;

  nanoseconds fraction{0};
  if (at < s.size() && s[at] == '.') {
    ++at;
    std::size_t first = at;
    long long scale = 100'000'000;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
      fraction += nanoseconds{(s[at] - '0') * scale};
      scale /= 10;
      ++at;
    }
    if (at == first) return std::nullopt;
  }

  minutes offset{0};
  if (expect(s, at, "Zz")) {
  } else if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
    int sign = s[at++] == '-' ? -1 : 1;
    auto oh = digits(s, at, 2);
    if (!oh || !expect(s, at, ":")) return std::nullopt;
    auto om = digits(s, at, 2);
    if (!om || *oh > 23 || *om > 59) return std::nullopt;
    offset = minutes{sign * (*oh * 60 + *om)};
  } else {
    return std::nullopt;
  }
  if (at != s.size()) return std::nullopt;

  year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
  if (!date.ok() || *h > 23 || *mi > 59 || *sec > 60) return std::nullopt;
  // A leap second (:60) is counted as the first instant of the next minute. Whole seconds are
  // counted in 64 bits, which hold every year of four digits.
  return UtcTime{sys_seconds{sys_days{date}} + hours{*h} + minutes{*mi} + seconds{*sec} - offset, fraction};
}

}  // namespace desktop::updater
