#pragma once
// Window icons: RGBA pixels decoded from an image file the executable carries.
#include <cstdint>
#include <span>
#include <vector>

#include "result.h"

namespace desktop {

struct WindowIcon {
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, row by row
  int width = 0;
  int height = 0;
};

// Decodes a PNG image (back end: gtk/png_icon.cpp).
Result<WindowIcon> decode_png_icon(std::span<const std::uint8_t> png);

}  // namespace desktop
