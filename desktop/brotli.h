#pragma once
// Brotli decompression of the embedded web files.
#include <cstdint>
#include <span>
#include <vector>

#include "result.h"

namespace desktop {

// Decompresses `compressed` into a new buffer, sized first at the compressed length.
Result<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed);

}  // namespace desktop
