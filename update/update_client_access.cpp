/*
 * Builds an update client for each call from the plugin registered as "updater": its endpoints and
 * public key, its extra CA file, transfer limits and launch options, and the running package
 * version. The update commands also report progress through write_diagnostic, one tagged line at a
 * time on stderr.
 */
#include "update_client_access.h"

#include <cstdio>
#include <string>

#include "desktop/updater_plugin.h"

namespace update {

desktop::Result<desktop::updater::UpdateClient> get_updater(desktop::ShellHandle& app) {
  // A missing plugin and a plugin of another type give the same "not registered" error.
  auto* plugin = dynamic_cast<desktop::UpdaterPlugin*>(app.plugin("updater"));
  if (!plugin) return desktop::Error{"the updater plugin is not registered"};
  auto settings = plugin->settings();
  desktop::updater::UpdaterConfig config;
  config.endpoints = std::move(settings.endpoints);
  config.pubkey = std::move(settings.pubkey);
  config.current_version = app.package_info().version.to_string();
  config.extra_ca_file = plugin->options().extra_ca_file;
  config.transfer_limits = plugin->options().transfer_limits;
  config.launch = plugin->options().launch;
  return desktop::updater::get_updater(std::move(config));
}

void write_diagnostic(std::string_view text) {
  // One write per line, so that lines of concurrent commands do not interleave.
  std::string line = "[vra-updater] ";
  line.append(text);
  line += '\n';
  // The flush pushes the line out at once.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace update
