#pragma once

#include <cstdint>
#include <optional>

#include "bitmap/format/bmp_format.hpp"
#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

// Where a colour table of four-byte entries lies.
struct ColourTableSpan {
    std::int64_t offset = 0;
    std::int64_t entries = 0;  // kColourEntrySize bytes each: blue, green, red, reserved
};

using bmp::kColourEntrySize;

// The colour table as the window's grey command and colour table listing have
// always found it, by the BitmapHeaderInfo reading of the header: a picture of 1 to 8
// bits per pixel whose information header is at least 40 bytes long, a table
// right after that header, biClrUsed entries when that is below 2^bits and
// 2^bits otherwise, never running past the pixels. nullopt when the picture
// has no table of that kind or the table is not wholly inside the file.
std::optional<ColourTableSpan> header_colour_table_span(const BmpLayout& layout);

}  // namespace pelscan
