#pragma once
#include <string>

#include "desktop/result.h"

namespace desktop::gtk {

// Creates `base`/`name` (and its parents) readable by the user only; answers its path.
Result<std::string> prepare_private_directory(const std::string& base, const std::string& name);

}  // namespace desktop::gtk
