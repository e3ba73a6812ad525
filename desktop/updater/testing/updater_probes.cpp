/*
 * Runs the updater's check and install against one URL with a fixed configuration: running version
 * 0.2.15, the given extra certificate authority trusted, and a launch that starts nothing, so an
 * install stops at a prepared installer.
 */
#include "updater_probes.h"

#include "desktop/updater/update_client.h"

namespace desktop::updater::testing {
namespace {

// An updater of the running version 0.2.15 whose endpoint is `url`; its installer launch starts nothing.
UpdaterConfig config_for(const std::string& url, const std::string& ca) {
  UpdaterConfig config;
  config.endpoints = {url};
  config.current_version = "0.2.15";
  config.extra_ca_file = ca;
  // The start reports success without running anything, and after_start does nothing, so the
  // calling process survives an install.
  config.launch = {[](const PreparedInstaller&) { return success(); }, [] {}};
  return config;
}

}  // namespace

Result<std::string> check_at(const std::string& url, const std::string& ca) {
  auto client = get_updater(config_for(url, ca));
  if (!client) return Error{client.error()};
  auto found = client.value().check_release();
  if (!found) return Error{found.error()};
  return found.value() ? found.value()->version : "no update";
}

Result<std::string> install_from(const std::string& url, const std::string& ca) {
  // The download comes from the same `url` the configuration names as its endpoint.
  PendingUpdate update{.version = "0.2.16", .download_url = url, .config = config_for(url, ca)};
  auto installed = install_release(update, [](std::uint64_t, std::optional<std::uint64_t>) {}, [] {});
  if (!installed) return Error{installed.error()};
  return std::string("installed");
}

}  // namespace desktop::updater::testing
