#pragma once

#include <cstdint>
#include <span>

#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

// The grey of the same brightness: (0.299 R + 0.587 G) + 0.114 B in double,
// rounded to the nearest integer with halves to even.
std::uint8_t grey_level(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Turns the picture in `file` grey in place: the colour table for pictures
// with one, and every pixel of uncompressed 24- and 32-bit pictures. Returns
// false, with nothing changed, for a picture it cannot turn grey. `layout` is
// the model of `file`; the table and the rows are found by the BitmapHeaderInfo reading.
bool grey_palette(std::span<std::uint8_t> file, const BmpLayout& layout);

}  // namespace pelscan
