#pragma once
// The application updater as a plugin of the layer: it keeps the "updater" section of the
// configuration (endpoints, public key) for the update client (desktop/updater) to be built from.
// It offers the page no commands of its own.
#include <mutex>
#include <string>
#include <vector>

#include "plugin.h"

namespace desktop {

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;
};

class UpdaterPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "updater"; }
  Status initialise(const nlohmann::json& settings) override;
  bool handle_command(std::string_view /*command*/, CommandCall& /*call*/) override { return false; }

  UpdaterSettings settings() const;

 private:
  mutable std::mutex mutex_;
  UpdaterSettings settings_;
};

}  // namespace desktop
