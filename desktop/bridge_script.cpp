/*
 * Builds the injected page script by calling the compiled-in bridge function with the shell's
 * command-name, argument-text and depth limits passed as one JSON object.
 */
#include "bridge_script.h"

#include <cstdint>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "page_call_limits.h"

namespace desktop {

extern const std::span<const std::uint8_t> kBridgeScriptBytes;

std::string bridge_script() {
  const std::string_view function(reinterpret_cast<const char*>(kBridgeScriptBytes.data()), kBridgeScriptBytes.size());
  const nlohmann::json limits{
      {"maxName", kMaxCommandName}, {"maxText", kMaxArgumentsText}, {"maxDepth", kMaxArgumentsDepth}};
  return "(" + std::string(function) + ")(" + limits.dump() + ");\n";
}

}  // namespace desktop
