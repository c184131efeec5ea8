#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bitmap/decoding/alpha_mode.hpp"
#include "bitmap/decoding/bmp_decoder.hpp"

namespace pelscan {

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The size a picture of width x height takes in a box of box_width x
// box_height with its shape kept, as the preview box fits a picture into
// 240 x 180: whole pixels, each side at least 1, and never larger than the
// picture itself (a picture that fits keeps its size).
PictureSize fit_into_box(std::int64_t width, std::int64_t height, std::int64_t box_width,
                         std::int64_t box_height);

// A decoded picture at its reduced size: RGBA, top row first.
struct ReducedPicture {
    DecodeReport report;  // report.decoded false: no picture (see decode_outcome_text)
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::vector<std::uint8_t> rgba;  // width x height x 4
};

// Decodes `bytes` and reduces the picture while it is decoded, row by row,
// without ever holding it whole: a side longer than its limit becomes that
// long, a shorter side keeps its length. Picture pixel (x, y) falls into
// output pixel (x * out_width / width, y * out_height / height); each output
// pixel is the area average of the pixels that fall into it, weighted by
// their alpha, so undefined (transparent) pixels add only transparency:
//   alpha = round(sum a / n), colour = round(sum c * a / sum a).
ReducedPicture decode_reduced(std::span<const std::uint8_t> bytes, std::int64_t max_width,
                              std::int64_t max_height);

// The same over a file read on demand: a large file is never held whole.
// `element` picks the element of an OS/2 bitmap array (see decode_bmp_rows);
// `alpha` how the pixels' alpha is taken (automatic: as the decoder gives it).
ReducedPicture decode_reduced(ByteSource& source, std::int64_t max_width, std::int64_t max_height,
                              std::int64_t element = kFirstBitmap,
                              AlphaMode alpha = AlphaMode::automatic);

}  // namespace pelscan
