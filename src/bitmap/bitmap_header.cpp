#include "bitmap/bitmap_header.hpp"

#include "bitmap/byte_order.hpp"
#include "bitmap/text_format.hpp"

namespace pelscan {

namespace {

// U+FFFD: control characters and bytes without a single-byte meaning stay visible.
constexpr std::string_view kPlaceholder = "\xEF\xBF\xBD";

std::string utf8_of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace

std::string magic_byte_text(std::uint8_t byte) {
    if (byte >= 0x20 && byte <= 0x7E) return std::string(1, static_cast<char>(byte));
    if (byte >= 0xA1 && byte <= 0xDF) return utf8_of(0xFF61 + (byte - 0xA1));
    return std::string(kPlaceholder);
}

BitmapHeader parse_bitmap_header(std::span<const std::uint8_t> bytes) {
    // A field whose bytes are not all in the file is empty and kept as 0.
    const auto present = [&](bmp::FieldSpot spot) {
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
    info.biBitCount = static_cast<std::int16_t>(value(bmp::in_file(ih::biBitCount)));
    info.biCompression = value(bmp::in_file(ih::biCompression));
    info.biClrUsed = value(bmp::in_file(ih::biClrUsed));
    return header;
}

}  // namespace pelscan
