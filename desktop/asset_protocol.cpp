/*
 * Serves the application's web files from a table of Brotli-compressed entries keyed by normalized
 * path. A request URL loses its scheme, host, query, fragment and one trailing slash, and is
 * percent-decoded. It is then tried as the path itself, with ".html", with "/index.html", and
 * finally as index.html, so unknown routes fall back to that entry. Only when index.html is also
 * absent does the answer become 500.
 */
#include "asset_protocol.h"

#include <array>
#include <optional>

#include "brotli.h"

namespace desktop {
namespace {

// The path behind "scheme://host", without query and fragment.
std::string_view request_path(std::string_view url) {
  // Example: "<origin>/a/b.js?v=1#x" becomes "/a/b.js"; a URL with nothing after the host gives an
  // empty path.
  url = url.substr(0, url.find_first_of("?#"));
  auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return url;
  auto path_start = url.find('/', scheme_end + 3);
  return path_start == std::string_view::npos ? std::string_view{} : url.substr(path_start);
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX sequences; a malformed one stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' needs two characters after it, so a trailing "%4" or a "%zz" is copied literally.
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = hex_value(text[i + 1]);
      int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

// A table key: "/" followed by the path's non-empty components joined with "/".
std::string asset_key(std::string_view path) {
  std::string key;
  std::size_t start = 0;
  // The <= bound also visits the part after the last slash; empty and "." components drop, so
  // "a//./b/" gives "/a/b".
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    auto component = path.substr(start, end - start);
    if (!component.empty() && component != ".") {
      key += '/';
      key += component;
    }
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

std::string content_type_of(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".wasm", "application/wasm"},
  }};
  // The first suffix in table order wins; unknown extensions fall to application/octet-stream.
  for (const auto& [extension, type] : kTypes) {
    if (key.ends_with(extension)) return std::string(type);
  }
  return "application/octet-stream";
}

struct FoundAsset {
  std::string key;
  std::vector<std::uint8_t> bytes;
};

std::optional<FoundAsset> find_asset(const AssetTable& table, const std::string& key) {
  auto entry = table.find(key);
  if (entry == table.end()) return std::nullopt;
  // An entry that fails to decompress counts as missing, so the next candidate is tried.
  auto bytes = brotli_decompress(entry->second);
  if (!bytes) return std::nullopt;
  return FoundAsset{key, std::move(bytes).value()};
}

}  // namespace

AssetResponse serve_asset(const AssetTable& table, std::string_view url, std::string_view origin) {
  std::string_view raw = request_path(url);
  // Only one trailing slash is dropped, so "docs/" is looked up as "docs".
  if (raw.ends_with('/')) raw.remove_suffix(1);
  std::string path = percent_decode(raw);
  if (path.empty()) path = "index.html";

  AssetResponse response;
  // Every response echoes the window's origin in this header, the 500 answer included.
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(origin));
  // Example: "/docs" tries "/docs", "/docs.html", "/docs/index.html", then "/index.html"; the
  // Content-Type follows the key that matched.
  for (const auto& candidate : {path, path + ".html", path + "/index.html", std::string("index.html")}) {
    if (auto found = find_asset(table, asset_key(candidate))) {
      response.headers.emplace_back("Content-Type", content_type_of(found->key));
      response.body = std::move(found->bytes);
      return response;
    }
  }
  static constexpr std::string_view kMissing = "asset not found: index.html";
  response.status = 500;
  response.headers.emplace_back("Content-Type", "text/plain");
  response.body.assign(kMissing.begin(), kMissing.end());
  return response;
}

}  // namespace desktop
