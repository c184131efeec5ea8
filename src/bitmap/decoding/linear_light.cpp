#include "bitmap/decoding/linear_light.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelscan {

namespace {

double clamped_unit(std::int16_t value) {
    return std::clamp(static_cast<double>(value) / kS213One, 0.0, 1.0);
}

// The sRGB curve and its inverse, as IEC 61966-2-1 writes them.
double srgb_of_linear(double c) {
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

double linear_of_srgb(double s) {
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// Halves go to the even neighbour (the default rounding mode).
std::uint8_t byte_of_unit(double u) {
    return static_cast<std::uint8_t>(std::nearbyint(u * 255.0));
}

// One entry per value from 0 to 8192; values outside are clamped to its ends.
std::array<std::uint8_t, kS213One + 1> make_srgb_table() {
    std::array<std::uint8_t, kS213One + 1> table{};
    for (std::int32_t v = 0; v <= kS213One; ++v) {
        table[static_cast<std::size_t>(v)] =
            byte_of_unit(srgb_of_linear(clamped_unit(static_cast<std::int16_t>(v))));
    }
    return table;
}

}  // namespace

std::uint8_t srgb8_of_linear(std::int16_t value) {
    static const std::array<std::uint8_t, kS213One + 1> table = make_srgb_table();
    return table[static_cast<std::size_t>(std::clamp<std::int32_t>(value, 0, kS213One))];
}

std::uint8_t unit8_of_s2_13(std::int16_t value) {
    return byte_of_unit(clamped_unit(value));
}

std::int16_t linear_of_srgb8(std::uint8_t value) {
    return static_cast<std::int16_t>(std::nearbyint(linear_of_srgb(value / 255.0) * kS213One));
}

std::int16_t s2_13_of_unit8(std::uint8_t value) {
    return static_cast<std::int16_t>(std::nearbyint(value / 255.0 * kS213One));
}

}  // namespace pelscan
