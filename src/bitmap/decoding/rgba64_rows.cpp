/*
 * Converts a row of 64-bit pixels in one pass, testing the raw channel values for range before
 * they are converted.
 */
#include "bitmap/decoding/rgba64_rows.hpp"

#include "bitmap/decoding/linear_light.hpp"
#include "bitmap/decoding/rgba_word.hpp"

namespace pelscan {

std::int64_t rgba64_row(const std::uint8_t* src, std::size_t n, std::span<std::uint32_t> rgba) {
    std::int64_t first_outside = -1;
    for (std::size_t x = 0; x < n; ++x) {
        const std::uint8_t* p = src + 8 * x;
        const std::int16_t b = s2_13_at(p);
        const std::int16_t g = s2_13_at(p + 2);
        const std::int16_t r = s2_13_at(p + 4);
        const std::int16_t a = s2_13_at(p + 6);
        // Once a column is found the test stops at its first operand, so later pixels cannot
        // replace it.
        if (first_outside < 0 && (outside_unit_range(b) || outside_unit_range(g) ||
                                  outside_unit_range(r) || outside_unit_range(a))) {
            first_outside = static_cast<std::int64_t>(x);
        }
        // With no output the range check still runs, so a caller can ask for the first column
        // alone.
        if (!rgba.empty()) {
            rgba[x] = rgba_word(srgb8_of_linear(r), srgb8_of_linear(g), srgb8_of_linear(b),
                                unit8_of_s2_13(a));
        }
    }
    return first_outside;
}

}  // namespace pelscan
