#pragma once
// The application context compiled into the executable, handed whole to the application build.
#include <memory>
#include <optional>

#include "access_control.h"
#include "app_config.h"
#include "embedded_assets.h"
#include "package_details.h"
#include "window_icon.h"

namespace desktop {

struct ShellContext {
  AppConfig config;
  EmbeddedAssets assets;
  std::optional<WindowIcon> default_window_icon;
  PackageDetails package_details;
  std::unique_ptr<CommandAuthority> authority;
};

}  // namespace desktop
