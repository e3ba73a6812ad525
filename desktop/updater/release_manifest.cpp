#include "release_manifest.h"

namespace desktop::updater {
namespace {

using Json = nlohmann::ordered_json;

Error invalid(const std::string& why) { return Error("the release manifest is invalid: " + why); }

Result<std::optional<std::string>> optional_text(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string()) return invalid(std::string("`") + key + "` is not a text");
  return std::optional<std::string>{it->get<std::string>()};
}

Result<std::string> required_text(const Json& object, const char* key, const std::string& where) {
  auto text = optional_text(object, key);
  if (!text) return Error{text.error()};
  if (!text.value()) return invalid("`" + std::string(key) + "` is missing" + where);
  return *text.value();
}

Result<InstallerLocation> location(const Json& object, const std::string& where) {
  if (!object.is_object()) return invalid("the entry" + where + " is not an object");
  auto url = required_text(object, "url", where);
  if (!url) return Error{url.error()};
  auto signature = required_text(object, "signature", where);
  if (!signature) return Error{signature.error()};
  return InstallerLocation{url.value(), signature.value()};
}

}  // namespace

Result<nlohmann::ordered_json> parse_json(std::string_view body) {
  try {
    return Json::parse(body);
  } catch (const Json::exception& e) {
    return Error(e.what());
  }
}

Result<ReleaseManifest> decode_manifest(const nlohmann::ordered_json& value) {
  if (!value.is_object()) return invalid("it is not a JSON object");
  ReleaseManifest manifest;

  auto version_text = required_text(value, "version", "");
  if (!version_text) return Error{version_text.error()};
  std::string_view version = version_text.value();
  version.remove_prefix(std::min(version.find_first_not_of('v'), version.size()));
  auto parsed = SemVer::parse(version);
  if (!parsed) return invalid("`version` \"" + version_text.value() + "\" is not a semantic version");
  manifest.version = std::move(*parsed);

  auto notes = optional_text(value, "notes");
  if (!notes) return Error{notes.error()};
  manifest.notes = std::move(notes.value());

  auto pub_date = optional_text(value, "pub_date");
  if (!pub_date) return Error{pub_date.error()};
  if (pub_date.value()) {
    manifest.pub_date = parse_rfc3339(*pub_date.value());
    if (!manifest.pub_date) return invalid("`pub_date` is not an RFC 3339 date-time");
  }

  auto platforms = value.find("platforms");
  if (platforms != value.end() && !platforms->is_null()) {
    if (!platforms->is_object()) return invalid("`platforms` is not an object");
    manifest.has_platforms = true;
    for (const auto& [key, entry] : platforms->items()) {
      auto found = location(entry, " of platform \"" + key + "\"");
      if (!found) return Error{found.error()};
      manifest.platforms.emplace_back(key, std::move(found.value()));
    }
  } else {
    auto found = location(value, "");
    if (!found) return Error{found.error()};
    manifest.everywhere = std::move(found.value());
  }
  return manifest;
}

Result<InstallerLocation> choose_installer(const ReleaseManifest& manifest,
                                           const std::vector<std::string>& platform_keys) {
  if (!manifest.has_platforms) return *manifest.everywhere;
  for (const auto& key : platform_keys) {
    for (const auto& [name, entry] : manifest.platforms) {
      if (name == key) return entry;
    }
  }
  std::string names;
  for (const auto& key : platform_keys) names += (names.empty() ? "\"" : " or \"") + key + "\"";
  return Error("the release manifest has no platform entry for " + names);
}

}  // namespace desktop::updater
