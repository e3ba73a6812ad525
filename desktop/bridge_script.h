#pragma once
#include <string_view>

namespace desktop {

// The script injected into every page (bridge_script.js, compiled in).
std::string_view bridge_script();

}  // namespace desktop
