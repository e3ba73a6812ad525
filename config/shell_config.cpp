#include "shell_config.h"

#include <stdexcept>
#include <string>

#include "config/build_settings.h"

namespace config {
namespace {

desktop::WindowSettings main_window() {
  desktop::WindowSettings window;
  window.label = "main";
  window.url = "index.html";
  window.title = "澄枢 · 协同经营版";
  window.width = 1360;
  window.height = 860;
  window.min_width = 1024;
  window.min_height = 680;
  window.center = true;
  return window;
}

}  // namespace

desktop::AppConfig build_app_config() {
  desktop::AppConfig app;
  app.product_name = kProductName;
  app.version = kVersion;
  app.identifier = kIdentifier;
  app.windows = {main_window()};
  app.plugins["updater"] = {{"endpoints", {kUpdaterEndpoint}}, {"pubkey", kUpdaterPublicKey}};
  return app;
}

desktop::PackageDetails build_package_details() {
  auto version = desktop::updater::SemVer::parse(kVersion);
  // A constant that does not parse is a fault of the build: the context creation panics.
  if (!version) throw std::logic_error(std::string("the package version is not a semantic version: ") + kVersion);
  return {.name = kProductName,
          .version = *version,
          .authors = {},
          .description = "澄枢·协同经营版 — 让企业的需求变成智能体交付的成果",
          .package_name = "tavrine-vra-desktop"};
}

}  // namespace config
