#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "support/bmp_writer.hpp"

namespace pelscan::testing {

// The headers a small 32-bit picture with room for alpha is written with.
enum class AlphaHeader {
    v5_bitfields,    // 124-byte header, BI_BITFIELDS, alpha mask 0xFF000000
    alphabitfields,  // 40-byte header, BI_ALPHABITFIELDS, four masks after it
    v5_rgb,          // 124-byte header naming alpha mask 0xFF000000, but BI_RGB
    info_rgb,        // 40-byte header, BI_RGB: the fourth byte is no mask's
};

// A pixel as stored: blue, green, red, fourth byte.
using Bgra = std::array<std::uint8_t, 4>;

// One row of 32-bit pixels under `header`. V5 headers say sRGB and perceptual,
// so that nothing but alpha is worth a finding.
Bytes bgra_row_bmp(AlphaHeader header, const std::vector<Bgra>& pixels);

// Where the pixels of bgra_row_bmp start.
std::int64_t bgra_row_pixels_at(AlphaHeader header);

}  // namespace pelscan::testing
