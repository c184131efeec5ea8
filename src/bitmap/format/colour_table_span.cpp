#include "bitmap/format/colour_table_span.hpp"

#include "bitmap/format/bitmap_header_info.hpp"

namespace pelscan {

std::optional<ColourTableSpan> header_colour_table_span(const BmpLayout& layout) {
    const BitmapHeaderInfo header = read_bitmap_header(layout);
    const int bits = header.biBitCount();
    if (bits < 1 || bits > 8) return std::nullopt;
    // Shorter (OS/2) headers have 3-byte entries, a layout these commands do not handle.
    if (header.biSize() < bmp::kInfoHeaderSize) return std::nullopt;

    ColourTableSpan span;
    span.offset = bmp::kFileHeaderSize + header.biSize();
    const std::int64_t full = std::int64_t{1} << bits;
    const std::int64_t clr_used = header.biClrUsed();
    span.entries = clr_used > 0 && clr_used < full ? clr_used : full;
    if (header.bfOffBits() > span.offset) {
        const std::int64_t room = (header.bfOffBits() - span.offset) / kColourEntrySize;
        if (room < span.entries) span.entries = room;
    }
    // Pixels that start before the first whole entry leave no table to read.
    if (span.entries == 0) return std::nullopt;
    if (span.offset + span.entries * kColourEntrySize > layout.file_size) return std::nullopt;
    return span;
}

}  // namespace pelscan
