#pragma once

#include <cstdint>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "conversions/form_choice.hpp"

namespace pelscan {

// A converted file, made in memory.
struct EncodedBmp {
    std::vector<std::uint8_t> bytes;
    std::int64_t changed_pixels = 0;  // pixels whose colour the conversion changed
    bool too_large = false;           // the file would pass 4 GiB, the most its header can say
};

// Writes `source` in the chosen form (choice.lossless() or with the losses
// the request accepts, `drop_alpha` and `reduce`): headers, colour table or
// masks, pixel rows.
EncodedBmp encode_bmp(const DecodedImage& source, const FormChoice& choice, bool drop_alpha,
                      bool reduce);

}  // namespace pelscan
