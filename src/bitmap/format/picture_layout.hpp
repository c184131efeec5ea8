#pragma once

#include <cstdint>
#include <span>

#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/os2_bitmap_array.hpp"

namespace pelscan {

// The layout of the picture a reader shows: in an OS/2 bitmap array that of
// element `element` (kFirstBitmap: the first bitmap), read at the element's
// own file header; any other file's own. An array without such an element
// gives the reading from its start, which is an array header's (see below).
BmpLayout read_picture_layout(std::span<const std::uint8_t> bytes,
                              std::int64_t element = kFirstBitmap);

// Whether `layout` was read over an OS/2 bitmap array's first array header
// rather than a bitmap's file header: its numbers then place no picture, no
// colour table and no pixel rows.
bool reads_array_header(const BmpLayout& layout);

}  // namespace pelscan
