#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "conversions/source_picture.hpp"

namespace pelscan {

// What a conversion must know of a picture's colours to say which forms
// hold it without loss.
struct PictureCensus {
    std::int64_t colours = 0;      // distinct RGBA colours of the defined pixels
    std::int64_t translucent = 0;  // defined pixels whose alpha is not 255
    std::int64_t undefined = 0;    // pixels the file leaves undefined (run-length skips)
    // The values each channel takes, red, green, blue, alpha, over the defined pixels.
    std::array<std::bitset<256>, 4> levels;
    // The first 256 distinct colours in the order they first appear, top row first.
    std::vector<std::uint32_t> first_colours;
};

// With `drop_alpha`, every pixel counts as opaque and undefined pixels as
// opaque black, as the conversion will write them.
PictureCensus take_census(const DecodedImage& image, bool drop_alpha);

}  // namespace pelscan
