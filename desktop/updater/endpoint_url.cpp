/*
 * Substitutes four values into an update endpoint URL, each name replaced wherever it appears in
 * percent-encoded braces and then in plain braces; only the current version is encoded first.
 */
#include "endpoint_url.h"

#include <cstdio>
#include <utility>

namespace desktop::updater {
namespace {

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  // Each search resumes past the inserted value, so a value that contains its own placeholder is
  // not replaced again.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The version goes into a URL: control characters, "+" and DEL are percent-encoded.
std::string encode_version(const std::string& version) {
  std::string out;
  for (unsigned char c : version) {
    // For example, a '+' (0x2B) becomes %2B, so a build suffix survives in the URL.
    if (c < 0x20 || c == '+' || c == 0x7f) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string fill_endpoint(std::string url, const EndpointValues& values) {
  const std::pair<const char*, std::string> variables[] = {
      {"current_version", encode_version(values.current_version)},
      {"target", values.target},
      {"arch", values.arch},
      {"bundle_type", values.bundle_type},
  };
  for (const auto& [name, value] : variables) {
    replace_all(url, std::string("%7B%7B") + name + "%7D%7D", value);
  }
  for (const auto& [name, value] : variables) {
    replace_all(url, std::string("{{") + name + "}}", value);
  }
  return url;
}

}  // namespace desktop::updater
