#pragma once

#include <cstdint>
#include <span>

#include "bitmap/files/large_array.hpp"

namespace pelscan {

// What the 8-bit picture of a 64-bit file loses of its stored values: a
// colour channel v comes back from its 8-bit sRGB value only when
// linear_of_srgb8(srgb8_of_linear(v)) == v, alpha only when
// s2_13_of_unit8(unit8_of_s2_13(v)) == v.
struct StoredPrecision {
    std::int64_t values = 0;  // channel values that do not come back
    std::int64_t pixels = 0;  // pixels with at least one of them
    // Bit i % 64 of word i / 64 set where pixel i (top row first) has one;
    // empty when none has.
    LargeArray<std::uint64_t> changed;

    bool exact() const { return values == 0; }
    bool pixel_changed(std::size_t i) const {
        return !changed.empty() && ((changed[i / 64] >> (i % 64)) & 1) != 0;
    }
};

// The values of the 64-bit picture of `bytes` (element `element` of an OS/2
// bitmap array) that 8 bits do not hold; exact for a file of any other form.
StoredPrecision stored_precision(std::span<const std::uint8_t> bytes, std::int64_t element);

}  // namespace pelscan
