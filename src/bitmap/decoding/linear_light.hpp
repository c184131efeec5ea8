#pragma once

#include <cstdint>

namespace pelscan {

// 64-bit pixels hold four signed 16-bit channels in s2.13 fixed point (8192
// is 1.0): colours in linear light, alpha straight. They are shown through
// the standard sRGB curve, each value clamped to 0..1 first.
inline constexpr std::int32_t kS213One = 8192;

// The 8-bit sRGB value of a linear-light channel.
std::uint8_t srgb8_of_linear(std::int16_t value);
// The 8-bit value of a straight alpha channel.
std::uint8_t unit8_of_s2_13(std::int16_t value);

// The s2.13 linear-light value of an 8-bit sRGB value, and of an 8-bit alpha:
// srgb8_of_linear(linear_of_srgb8(v)) == v for every v, and the same for alpha.
std::int16_t linear_of_srgb8(std::uint8_t value);
std::int16_t s2_13_of_unit8(std::uint8_t value);

// The little-endian s2.13 channel stored at `at`.
inline std::int16_t s2_13_at(const std::uint8_t* at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

// Whether a channel lies outside 0..1 (below black, or brighter than white).
constexpr bool outside_unit_range(std::int16_t value) {
    return value < 0 || value > kS213One;
}

}  // namespace pelscan
