#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pelscan {

// n 64-bit pixels (blue, green, red, alpha: little-endian s2.13, colours in
// linear light) as RGBA words in sRGB, when `rgba` is not empty. Returns the
// first pixel with a channel outside 0..1 (shown clipped), or -1.
std::int64_t rgba64_row(const std::uint8_t* src, std::size_t n, std::span<std::uint32_t> rgba);

}  // namespace pelscan
