#include "default_window_icon.h"

#include "desktop/log.h"

namespace config {

std::optional<desktop::WindowIcon> load_default_window_icon(std::span<const std::uint8_t> png) {
  auto icon = desktop::decode_png_icon(png);
  if (!icon) {
    desktop::log_warning("failed to load the default window icon from the application icon resource: " + icon.error());
    return std::nullopt;
  }
  return std::move(icon).value();
}

}  // namespace config
