#pragma once
// The application updater as a plugin of the layer: it keeps the "updater" section of the
// configuration (endpoints, public key) for the update client (desktop/updater) to be built from.
// It offers the page no commands of its own.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "desktop/updater/update_client.h"
#include "plugin.h"

namespace desktop {

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;
};

// How the update client reaches the update host and starts installers: the builder's defaults
// (the system's authorities, the system's start) unless a test build or a test says otherwise.
struct UpdaterOptions {
  std::optional<std::string> extra_ca_file;  // one more certificate authority to trust (tests)
  updater::TransferLimits transfer_limits;   // when a transfer without progress gives up
  updater::InstallerLaunch launch = updater::system_installer_launch();
};

class UpdaterPlugin final : public Plugin {
 public:
  UpdaterPlugin() = default;
  explicit UpdaterPlugin(UpdaterOptions options) : options_(std::move(options)) {}

  std::string_view name() const override { return "updater"; }
  Status initialise(const nlohmann::json& settings) override;
  bool handle_command(std::string_view /*command*/, CommandCall& /*call*/) override { return false; }

  UpdaterSettings settings() const;
  const UpdaterOptions& options() const { return options_; }

 private:
  UpdaterOptions options_;
  mutable std::mutex mutex_;
  UpdaterSettings settings_;
};

}  // namespace desktop
