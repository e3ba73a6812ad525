#pragma once
// What the application says about itself: name, version and description of the package.
#include <string>
#include <vector>

#include "desktop/updater/semver.h"

namespace desktop {

struct PackageDetails {
  std::string name;
  updater::SemVer version;
  std::vector<std::string> authors;
  std::string description;
  std::string package_name;
};

}  // namespace desktop
