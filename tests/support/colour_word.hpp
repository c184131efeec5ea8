#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "bitmap/decoding/bmp_decoder.hpp"

namespace pelscan::testing {

// Pixel i's colour as one RGBA word (see rgba_word), as a reader sees it:
// undefined pixels transparent black.
inline std::uint32_t colour_word(const DecodedImage& image, std::size_t i) {
    const std::array<std::uint8_t, 4> c = image.colour(i);
    std::uint32_t word;
    std::memcpy(&word, c.data(), 4);
    return word;
}

}  // namespace pelscan::testing
