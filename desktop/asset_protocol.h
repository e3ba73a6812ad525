#pragma once
// The application protocol: answers every request to the application's own origin from the
// embedded web files, and only from them.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "embedded_assets.h"

namespace desktop {

struct AssetResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
};

// `url` is the full request URL ("<origin>/assets/x.js?v=1#top"); `origin` the window's origin.
AssetResponse serve_asset(const AssetTable& table, std::string_view url, std::string_view origin);

}  // namespace desktop
