#pragma once
// The window icon the executable carries at the large-icon size, 32 pixels (icons/window-icon-32.png,
// compiled in).
#include <cstdint>
#include <optional>
#include <span>

#include "desktop/window_icon.h"

namespace config {

extern const std::span<const std::uint8_t> kWindowIconPng;

// Decodes `png`; on failure logs the warning and answers nothing, so start-up goes on without an icon.
std::optional<desktop::WindowIcon> load_default_window_icon(std::span<const std::uint8_t> png = kWindowIconPng);

}  // namespace config
