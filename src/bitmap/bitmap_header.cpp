/*
 * Reads the file header and the 40-byte information header into display texts and numbers. One
 * pass over kHeaderFields makes the texts, then selected fields are read again into
 * BitmapHeaderInfo. Both go through the same two lambdas, so a field cut off by the end of the
 * file gives empty text and the number 0 alike.
 */
#include "bitmap/bitmap_header.hpp"

#include "bitmap/byte_order.hpp"
#include "bitmap/classic_header.hpp"
#include "bitmap/text_format.hpp"

namespace pelscan {

BitmapHeader parse_bitmap_header(std::span<const std::uint8_t> bytes) {
    // A field whose bytes are not all in the file is empty and kept as 0.
    const auto present = [&](bmp::FieldSpot spot) {
        // A field ending exactly at the last byte counts as present: an offset of 50 and a size of
        // 4 need 54 bytes.
        return static_cast<std::size_t>(spot.offset + spot.size) <= bytes.size();
    };
    const auto value = [&](bmp::FieldSpot spot) -> std::int32_t {
        if (!present(spot)) return 0;
        const auto offset = static_cast<std::size_t>(spot.offset);
        return spot.size == 2 ? read_i16_le(bytes, offset) : read_i32_le(bytes, offset);
    };

    BitmapHeader header;
    for (std::size_t i = 0; i < kHeaderFields.size(); ++i) {
        const bmp::FieldSpot spot = kHeaderFields[i].spot;
        if (!present(spot)) continue;
        const auto offset = static_cast<std::size_t>(spot.offset);
        // The two magic bytes are characters; every other field is a number.
        header.texts[i] = spot.offset == bmp::file_header::bfType.offset
                              ? magic_byte_text(bytes[offset]) + magic_byte_text(bytes[offset + 1])
                              : decimal_text(value(spot));
    }

    namespace ih = bmp::info_header;
    BitmapHeaderInfo& info = header.info;
    info.bfSize = value(bmp::file_header::bfSize);
    info.bfOffBits = value(bmp::file_header::bfOffBits);
    info.biSize = value(bmp::in_file(ih::biSize));
    info.biWidth = value(bmp::in_file(ih::biWidth));
    info.biHeight = value(bmp::in_file(ih::biHeight));
    // The narrowing loses nothing, because a two-byte field comes from read_i16_le.
    info.biBitCount = static_cast<std::int16_t>(value(bmp::in_file(ih::biBitCount)));
    info.biCompression = value(bmp::in_file(ih::biCompression));
    info.biClrUsed = value(bmp::in_file(ih::biClrUsed));
    return header;
}

}  // namespace pelscan
