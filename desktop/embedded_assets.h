#pragma once
// The web files compiled into the executable: Brotli-compressed bytes by absolute path, and the
// hashes of the scripts among them.
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

namespace desktop {

using AssetTable = std::map<std::string_view, std::span<const std::uint8_t>>;

struct EmbeddedAssets {
  const AssetTable& table;
  const std::vector<std::string_view>& script_hashes;  // "'sha256-" Base64 "'" of each script
};

}  // namespace desktop
