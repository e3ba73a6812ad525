#pragma once
// The shell's compiled-in identity, main window, updater settings and package details.
#include "desktop/app_config.h"
#include "desktop/package_details.h"

namespace config {

inline constexpr const char* kProductName = "澄枢协同经营版";
inline constexpr const char* kVersion = "0.2.15";
inline constexpr const char* kIdentifier = "cn.halvenmoor.tavrine.vra";

desktop::AppConfig build_app_config();
desktop::PackageDetails build_package_details();

}  // namespace config
