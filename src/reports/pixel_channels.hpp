#pragma once

#include <string_view>

#include "bitmap/format/pixel_form.hpp"

namespace pelscan {

// What one stored pixel's channels are, where the bit count alone does not
// say: "B, G, R, A: 16-bit s2.13 each, linear light" for 64-bit pixels. Empty
// for the other forms, whose bit count, masks or colour table tell it.
std::string_view pixel_channels_text(const PixelFormTraits& form);

// The same in the window's words.
std::string_view pixel_channels_japanese(const PixelFormTraits& form);

// The channel ("B", "G", "R" or "A") byte `byte_in_pixel` (0..7) of a 64-bit
// pixel belongs to: each takes two bytes, blue first.
std::string_view linear_channel_name(int byte_in_pixel);

}  // namespace pelscan
