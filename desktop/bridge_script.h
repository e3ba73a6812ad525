#pragma once
#include <string>

namespace desktop {

// The script injected into every page (bridge_script.js, compiled in), given the shell's limits.
std::string bridge_script();

}  // namespace desktop
