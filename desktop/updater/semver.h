#pragma once
// Semantic versions (major.minor.patch, optional pre-release and build metadata) and their order.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop::updater {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre;    // pre-release identifiers, empty when there is none
  std::vector<std::string> build;  // build metadata identifiers, empty when there is none

  /// Parses the strict text form; nothing when the text is not a semantic version.
  static std::optional<SemVer> parse(std::string_view text);
  std::string to_string() const;

  /// Precedence: major, minor, patch; then pre-release (none ranks above some); when all of that is
  /// equal, build metadata (none ranks below some). Identifier lists compare one by one.
  friend std::strong_ordering operator<=>(const SemVer& a, const SemVer& b);
  friend bool operator==(const SemVer& a, const SemVer& b) { return (a <=> b) == 0; }
};

}  // namespace desktop::updater
