/*
 * Turns the header's fields into the place of the pixel rows, refusing a header whose rows would
 * not fit. The checks on width and bit count come first because the later division needs a stride
 * above zero.
 */
#include "bitmap/format/pixel_rows.hpp"

#include "bitmap/format/bitmap_header_info.hpp"
#include "bitmap/format/bmp_format.hpp"

namespace pelscan {

std::optional<PixelRows> header_pixel_rows(const BmpLayout& layout) {
    const BitmapHeaderInfo header = read_bitmap_header(layout);
    const std::int64_t bits = header.biBitCount();
    if (bits <= 0 || bits > 32) return std::nullopt;
    if (header.biWidth() <= 0 || header.biHeight() == 0) return std::nullopt;
    // Pixels that start inside the headers would be written over them.
    if (header.bfOffBits() < bmp::kHeadersSize) return std::nullopt;

    PixelRows rows;
    rows.offset = header.bfOffBits();
    rows.width = header.biWidth();
    // Widened before the sign is turned, as the opposite of -2^31 does not fit in 32 bits.
    rows.rows = header.biHeight() < 0 ? -static_cast<std::int64_t>(header.biHeight())
                                      : static_cast<std::int64_t>(header.biHeight());
    rows.row_bytes = bmp::row_pixel_bytes(rows.width, bits);  // < 2^37: no overflow
    rows.stride = bmp::row_stride(rows.width, bits);          // < 2^37
    // stride * rows < 2^37 * 2^31 = 2^68 could overflow: compare by division first.
    const std::int64_t size = layout.file_size;
    if (size < rows.offset) return std::nullopt;
    // The division rounds down, so a last row cut short counts as absent: 23 bytes at stride 8
    // hold 2 rows, not 3.
    if ((size - rows.offset) / rows.stride < rows.rows) return std::nullopt;
    return rows;
}

}  // namespace pelscan
