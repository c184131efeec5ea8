/*
 * Serves the rows of a picture held in memory as views into its own planes, copying nothing.
 */
#include "bitmap/decoding/picture_rows.hpp"

namespace pelscan {

PictureRow WholePictureRows::row(std::int64_t y) {
    const DecodedImage& image = *image_;
    PictureRow row;
    // An undecoded picture, a row out of range or a picture without pixels gives the empty row,
    // before any plane is indexed.
    if (!image.decoded || y < 0 || y >= image.height || image.pixel_count() == 0) return row;
    const std::size_t first = image.pixel_index(0, y);
    const auto width = static_cast<std::size_t>(image.width);
    if (image.indexed()) {
        row.indices = {image.indices.data() + first, width};
    } else {
        row.rgba = {image.rgba.data() + 4 * first, 4 * width};
    }
    if (!image.undefined.empty()) row.undefined = image.undefined.data();
    row.first = first;
    return row;
}

}  // namespace pelscan
