#pragma once

#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

struct PreviewBoxSize {
    double width = 0;
    double height = 0;
    bool operator==(const PreviewBoxSize&) const = default;
};

inline constexpr PreviewBoxSize kPreviewBox{240, 180};

// The shape biWidth x |biHeight| fitted into 240 x 180, unrounded; the whole
// box when the width or height is not positive.
PreviewBoxSize preview_box_size(std::int64_t width, std::int64_t height);

// The box of an opened file: its BitmapHeaderInfo biWidth and biHeight, except that the
// 12-byte OS/2 header keeps a 16-bit width and height where the 40-byte
// reading has other fields, and the box follows the picture's real shape then.
PreviewBoxSize preview_box_size(const BmpLayout& layout);

}  // namespace pelscan
