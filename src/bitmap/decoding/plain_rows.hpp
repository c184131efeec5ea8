#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "bitmap/decoding/decode_plan.hpp"

namespace pelscan {

// The indices of `n` stored pixels of `bits` bits (1, 2, 4 or 8) at `src`:
// the file's own bytes when they are 8-bit and fill the row, otherwise
// unpacked into `unpacked`, whose entries past n become 0.
std::span<const std::uint8_t> stored_indices(const std::uint8_t* src, std::size_t n, int bits,
                                             std::span<std::uint8_t> unpacked);

// One row of indices, from plain rows or from codes.
struct IndexedRow {
    std::span<const std::uint8_t> indices;
    std::span<const std::uint8_t> defined;  // 1 where the file defines the pixel
    bool all_defined = false;
    std::span<std::uint32_t> rgba;  // where the colours go; empty: the caller looks them up itself
};

// The indices of a row that lie past the colour table.
struct PastTable {
    std::int64_t pixels = 0;         // defined pixels whose index lies past the table
    std::int64_t first_column = -1;  // the first of them, when asked for
};

// Colours the row from the plan's palette (undefined pixels as kUndefinedWord)
// and counts its indices past the colour table.
PastTable colour_indexed_row(const DecodePlan& plan, const IndexedRow& row, bool find_first);

// n 24-bit blue-green-red pixels as RGBA words, when `rgba` is not empty.
void bgr24_row(const std::uint8_t* src, std::size_t n, std::span<std::uint32_t> rgba);

}  // namespace pelscan
