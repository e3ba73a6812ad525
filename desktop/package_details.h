#pragma once
// What the application says about itself: name, version and description of the package.
#include <string>
#include <vector>

namespace desktop {

struct PackageDetails {
  std::string name;
  std::string version;  // semantic-version text form
  std::vector<std::string> authors;
  std::string description;
  std::string package_name;
};

}  // namespace desktop
