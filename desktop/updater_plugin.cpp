#include "updater_plugin.h"

namespace desktop {

Status UpdaterPlugin::initialise(const nlohmann::json& settings) {
  UpdaterSettings read;
  if (settings.is_null()) {
    // No section: no endpoints and no key; the update client reports that when it is asked for.
  } else if (!settings.is_object()) {
    return Error{"the updater settings are not an object"};
  } else {
    if (auto endpoints = settings.find("endpoints"); endpoints != settings.end()) {
      if (!endpoints->is_array()) return Error{"updater endpoints must be a list of URLs"};
      for (const auto& endpoint : *endpoints) {
        if (!endpoint.is_string()) return Error{"updater endpoints must be a list of URLs"};
        read.endpoints.push_back(endpoint.get<std::string>());
      }
    }
    if (auto pubkey = settings.find("pubkey"); pubkey != settings.end()) {
      if (!pubkey->is_string()) return Error{"the updater pubkey must be a text"};
      read.pubkey = pubkey->get<std::string>();
    }
  }
  std::lock_guard lock(mutex_);
  settings_ = std::move(read);
  return success();
}

UpdaterSettings UpdaterPlugin::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

}  // namespace desktop
