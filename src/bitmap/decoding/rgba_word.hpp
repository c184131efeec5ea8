#pragma once

#include <cstdint>
#include <cstring>

namespace pelscan {

// An RGBA colour as one word whose bytes in memory are red, green, blue, alpha.
inline std::uint32_t rgba_word(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// An undefined pixel: transparent black, whatever the byte order.
inline constexpr std::uint32_t kUndefinedWord = 0;

}  // namespace pelscan
