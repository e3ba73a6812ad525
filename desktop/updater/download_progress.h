#pragma once
// Turns received download parts into the whole percentages the page is told about.
#include <cstdint>
#include <optional>

namespace desktop::updater {

class DownloadProgress {
 public:
  /// Counts one received part; answers the percentage to announce, or nothing. Without a usable
  /// content length (absent or 0) nothing is ever announced.
  std::optional<std::uint8_t> on_chunk(std::uint64_t chunk_length, std::optional<std::uint64_t> content_length);

 private:
  std::uint64_t received_ = 0;
  std::uint8_t last_percent_ = 0;
};

}  // namespace desktop::updater
