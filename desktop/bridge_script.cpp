#include "bridge_script.h"

#include <cstdint>
#include <span>

namespace desktop {

extern const std::span<const std::uint8_t> kBridgeScriptBytes;

std::string_view bridge_script() {
  return {reinterpret_cast<const char*>(kBridgeScriptBytes.data()), kBridgeScriptBytes.size()};
}

}  // namespace desktop
