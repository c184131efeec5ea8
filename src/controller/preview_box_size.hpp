#pragma once

#include "bitmap/bitmap_header.hpp"

namespace pelscan {

struct PreviewBoxSize {
    double width = 0;
    double height = 0;
    bool operator==(const PreviewBoxSize&) const = default;
};

inline constexpr PreviewBoxSize kPreviewBox{240, 180};

// The picture's shape fitted into 240 x 180, unrounded.
PreviewBoxSize preview_box_size(const BitmapHeaderInfo& header);

}  // namespace pelscan
