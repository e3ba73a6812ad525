#pragma once
// Fills the variables an update endpoint URL may carry.
#include <string>

namespace desktop::updater {

struct EndpointValues {
  std::string current_version;
  std::string target;
  std::string arch;
  std::string bundle_type;
};

/// Replaces {{current_version}}, {{target}}, {{arch}} and {{bundle_type}}, first in their
/// percent-encoded form, then in their plain form.
std::string fill_endpoint(std::string url, const EndpointValues& values);

}  // namespace desktop::updater
