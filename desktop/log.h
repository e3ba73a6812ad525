#pragma once
// The desktop layer's logging facade (back end: gtk/log.cpp).
#include <string_view>

namespace desktop {

void log_warning(std::string_view message);

}  // namespace desktop
