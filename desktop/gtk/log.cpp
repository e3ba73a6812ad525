#include "desktop/log.h"

#include <glib.h>

#include <string>

namespace desktop {

void log_warning(std::string_view message) { g_warning("%s", std::string(message).c_str()); }

}  // namespace desktop
