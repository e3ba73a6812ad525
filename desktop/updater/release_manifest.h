#pragma once
// The release manifest the update endpoint serves, decoded and checked.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/result.h"
#include "rfc3339.h"
#include "semver.h"

namespace desktop::updater {

/// Where one platform's installer lies and the Base64 text of its minisign signature file.
struct InstallerLocation {
  std::string url;
  std::string signature;
};

struct ReleaseManifest {
  SemVer version;
  std::optional<std::string> notes;
  std::optional<UtcTime> pub_date;
  /// Entries of `platforms` in the manifest's order; empty when the manifest has no `platforms`.
  std::vector<std::pair<std::string, InstallerLocation>> platforms;
  bool has_platforms = false;
  /// The top-level `url` and `signature`, used when there is no `platforms`.
  std::optional<InstallerLocation> everywhere;
};

/// Parses a body as JSON; the failure carries the JSON reader's description.
Result<nlohmann::ordered_json> parse_json(std::string_view body);

/// Decodes a manifest value; leading "v" characters of `version` are ignored.
Result<ReleaseManifest> decode_manifest(const nlohmann::ordered_json& value);

/// The installer of the first platform key that has an entry, else the top-level one.
Result<InstallerLocation> choose_installer(const ReleaseManifest& manifest,
                                           const std::vector<std::string>& platform_keys);

}  // namespace desktop::updater
