/*
 * Fits a picture's width and height into the preview box with its proportions kept, taking them
 * from plain numbers or from an opened file's layout.
 */
#include "controller/preview_box_size.hpp"

#include <cstdlib>

#include "bitmap/format/bitmap_header_info.hpp"

namespace pelscan {

PreviewBoxSize preview_box_size(std::int64_t width, std::int64_t height) {
    const double w = static_cast<double>(width);
    // A top-down picture has the same shape as a bottom-up one.
    const double h = std::abs(static_cast<double>(height));
    if (width <= 0 || height == 0) return kPreviewBox;
    const double r = w / h;
    // A picture wider in shape than the box fills its width: 480 x 180 gives 2.67 against 1.33, so
    // 240 x 90.
    if (r > kPreviewBox.width / kPreviewBox.height) {
        return {kPreviewBox.width, kPreviewBox.width / w * h};
    }
    return {kPreviewBox.height * w / h, kPreviewBox.height};
}

PreviewBoxSize preview_box_size(const BmpLayout& layout) {
    if (layout.kind == HeaderKind::core) return preview_box_size(layout.width, layout.height);
    const BitmapHeaderInfo header = read_bitmap_header(layout);
    return preview_box_size(header.biWidth(), header.biHeight());
}

}  // namespace pelscan
