/*
 * Accumulates received bytes, saturating rather than wrapping, and yields a whole percentage only
 * when it rises or reaches 100.
 */
#include "download_progress.h"

#include <algorithm>
#include <limits>

namespace desktop::updater {

std::optional<std::uint8_t> DownloadProgress::on_chunk(std::uint64_t chunk_length,
                                                       std::optional<std::uint64_t> content_length) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  received_ = received_ > kMax - chunk_length ? kMax : received_ + chunk_length;
  if (!content_length || *content_length == 0) return std::nullopt;
  std::uint64_t scaled = received_ > kMax / 100 ? kMax : received_ * 100;
  std::uint64_t q = scaled / *content_length;
  auto percent = static_cast<std::uint8_t>(std::min<std::uint64_t>(q, 100));
  // At 100 or more, every part is announced; for example, 12 of 1000 bytes gives 1200/1000 = 1,
  // announced once, and 15 bytes stays silent.
  if (q >= 100 || percent > last_percent_) {
    last_percent_ = percent;
    return percent;
  }
  return std::nullopt;
}

}  // namespace desktop::updater
