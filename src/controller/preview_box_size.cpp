#include "controller/preview_box_size.hpp"

#include <cstdlib>

namespace pelscan {

PreviewBoxSize preview_box_size(const BitmapHeaderInfo& header) {
    const double w = header.biWidth;
    // A top-down picture has the same shape as a bottom-up one.
    const double h = std::abs(static_cast<double>(header.biHeight));
    if (header.biWidth <= 0 || header.biHeight == 0) return kPreviewBox;
    const double r = w / h;
    if (r > kPreviewBox.width / kPreviewBox.height) {
        return {kPreviewBox.width, kPreviewBox.width / w * h};
    }
    return {kPreviewBox.height * w / h, kPreviewBox.height};
}

}  // namespace pelscan
