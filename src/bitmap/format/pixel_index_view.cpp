/*
 * Selects pictures whose bytes are plain 8-bit palette indices and exposes their rows without
 * copying.
 */
#include "bitmap/format/pixel_index_view.hpp"

#include "bitmap/format/bitmap_header_info.hpp"
#include "bitmap/text/text_format.hpp"

namespace pelscan {

std::optional<PixelRows> index_pixel_rows(const BmpLayout& layout) {
    const BitmapHeaderInfo header = read_bitmap_header(layout);
    // RLE data is a stream of codes, not a matrix of indices.
    if (header.biBitCount() != 8 || !header.compression_is(bmp::Compression::rgb)) {
        return std::nullopt;
    }
    return header_pixel_rows(layout);
}

PixelIndexView view_pixel_rows(std::span<const std::uint8_t> file, const PixelRows& rows) {
    // The view points into file, so those bytes must outlive it. Nothing is checked here.
    return {file.data() + rows.offset, rows.width, rows.rows, rows.stride};
}

std::string row_progress_text(std::int64_t y, std::int64_t height) {
    // Rows count from 0, so the last one shows equal numbers on both sides.
    return spaced_decimal_text(y) + "/" + spaced_decimal_text(height - 1);
}

}  // namespace pelscan
