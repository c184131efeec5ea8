/*
 * Reads the header fields from the layout's kept bytes into optional numbers, then turns a single
 * field into display text on request. A field that is not wholly present stays without a value,
 * which later becomes an empty text, so a stored zero still shows as 0.
 */
#include "bitmap/bitmap_header_info.hpp"

#include "bitmap/byte_order.hpp"
#include "bitmap/text_format.hpp"

namespace pelscan {

namespace {

// U+FFFD: control characters and bytes without a single-byte meaning stay visible.
constexpr std::string_view kPlaceholder = "\xEF\xBF\xBD";

// Handles code points below 0x10000 only, in one to three bytes: U+FF61 becomes EF BD A1.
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
    // Half-width katakana as in JIS X 0201: byte 0xB1 becomes U+FF71.
    if (byte >= 0xA1 && byte <= 0xDF) return utf8_of(0xFF61 + (byte - 0xA1));
    return std::string(kPlaceholder);
}

BitmapHeaderInfo read_bitmap_header(const BmpLayout& layout) {
    // The 16 fields all lie in the first 54 bytes, which the model keeps.
    const std::span<const std::uint8_t> bytes = layout.head_bytes();
    BitmapHeaderInfo header;
    for (std::size_t i = 0; i < kHeaderFields.size(); ++i) {
        const bmp::FieldSpot spot = kHeaderFields[i].spot;
        if (static_cast<std::size_t>(spot.offset + spot.size) > bytes.size()) continue;
        const auto offset = static_cast<std::size_t>(spot.offset);
        header.values[i] = spot.size == 2 ? read_i16_le(bytes, offset) : read_i32_le(bytes, offset);
    }
    return header;
}

std::string header_field_text(const BitmapHeaderInfo& header, std::size_t index) {
    const std::optional<std::int32_t>& value = header.values[index];
    if (!value) return {};
    if (index != static_cast<std::size_t>(HeaderFieldId::bfType)) return decimal_text(*value);
    // The two magic bytes are characters.
    const auto bits = static_cast<std::uint32_t>(*value);
    // The value was read little-endian, so the low byte is the file's first: 0x4D42 gives "BM".
    return magic_byte_text(static_cast<std::uint8_t>(bits)) +
           magic_byte_text(static_cast<std::uint8_t>(bits >> 8));
}

}  // namespace pelscan
