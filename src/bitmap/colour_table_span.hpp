#pragma once

#include <cstdint>
#include <optional>

#include "bitmap/bitmap_header.hpp"
#include "bitmap/bmp_format.hpp"

namespace pelscan {

// The colour table of a picture with 1 to 8 bits per pixel: it starts directly
// after the information header, holds biClrUsed entries when that is below
// 2^bits and 2^bits otherwise, and never runs past the pixels.
struct ColourTableSpan {
    std::int64_t offset = 0;
    std::int64_t entries = 0;  // kColourEntrySize bytes each: blue, green, red, reserved
};

using bmp::kColourEntrySize;

// nullopt when the picture has no table of that kind, or the table is not
// wholly inside a file of `file_size` bytes.
std::optional<ColourTableSpan> colour_table_span(const BitmapHeaderInfo& header,
                                                 std::uint64_t file_size);

}  // namespace pelscan
