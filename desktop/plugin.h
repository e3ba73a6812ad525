#pragma once
// A plugin of the desktop layer: initialised with its section of the configuration, and receiving
// the page's granted calls of its namespace ("plugin:" name "|" command).
#include <string_view>

#include <nlohmann/json.hpp>

#include "command_call.h"
#include "result.h"

namespace desktop {

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string_view name() const = 0;
  // `settings` is the plugin's entry of the configuration's plugin settings, null when it has none.
  virtual Status initialise(const nlohmann::json& settings) = 0;
  // Answers false when the plugin has no command of that name.
  virtual bool handle_command(std::string_view command, CommandCall& call) = 0;
};

}  // namespace desktop
