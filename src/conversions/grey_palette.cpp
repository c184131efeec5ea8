#include "conversions/grey_palette.hpp"

#include <cmath>
#include <optional>

#include "bitmap/format/bitmap_header_info.hpp"
#include "bitmap/format/colour_table_span.hpp"
#include "bitmap/format/pixel_rows.hpp"

namespace pelscan {

std::uint8_t grey_level(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const double grey = (0.299 * red + 0.587 * green) + 0.114 * blue;
    return static_cast<std::uint8_t>(std::nearbyint(grey));  // the weights add up to 1: <= 255
}

namespace {

// Blue, green, red in place; the bytes after them (reserved, alpha) stay.
void grey_bgr(std::uint8_t* bgr) {
    namespace e = bmp::colour_entry;
    const std::uint8_t grey = grey_level(bgr[e::red], bgr[e::green], bgr[e::blue]);
    bgr[e::blue] = bgr[e::green] = bgr[e::red] = grey;
}

bool grey_colour_table(std::span<std::uint8_t> file, const BmpLayout& layout) {
    const std::optional<ColourTableSpan> span = header_colour_table_span(layout);
    if (!span) return false;
    std::uint8_t* entry = file.data() + span->offset;
    for (std::int64_t i = 0; i < span->entries; ++i, entry += bmp::kColourEntrySize)
        grey_bgr(entry);
    return true;
}

bool grey_true_colour_pixels(std::span<std::uint8_t> file, const BmpLayout& layout) {
    const BitmapHeaderInfo header = read_bitmap_header(layout);
    // Bit fields and compressed pixels have no fixed blue, green and red bytes.
    if (!header.compression_is(bmp::Compression::rgb)) return false;
    const std::optional<PixelRows> rows = header_pixel_rows(layout);
    if (!rows) return false;
    const std::int64_t pixel_size = header.biBitCount() / 8;
    for (std::int64_t y = 0; y < rows->rows; ++y) {
        std::uint8_t* pixel = file.data() + rows->offset + y * rows->stride;
        for (std::int64_t x = 0; x < rows->width; ++x, pixel += pixel_size) grey_bgr(pixel);
    }
    return true;
}

}  // namespace

bool grey_palette(std::span<std::uint8_t> file, const BmpLayout& layout) {
    // The table and the rows were checked against the file the model was read from.
    if (static_cast<std::int64_t>(file.size()) != layout.file_size) return false;
    switch (read_bitmap_header(layout).biBitCount()) {
        case 1:
        case 2:
        case 4:
        case 8:
            return grey_colour_table(file, layout);
        case 24:
        case 32:
            return grey_true_colour_pixels(file, layout);
        default:
            return false;
    }
}

}  // namespace pelscan
