/*
 * Reads the header fields at fixed places from the layout's first bytes and turns them into
 * display text.
 */
#include "bitmap/format/bitmap_header_info.hpp"

#include "bitmap/format/byte_order.hpp"
#include "bitmap/text/byte_glyph.hpp"
#include "bitmap/text/text_format.hpp"

namespace pelscan {

BitmapHeaderInfo read_bitmap_header(const BmpLayout& layout) {
    // The 16 fields all lie in the first 54 bytes, which the model keeps.
    const std::span<const std::uint8_t> bytes = layout.head_bytes();
    BitmapHeaderInfo header;
    for (std::size_t i = 0; i < kHeaderFields.size(); ++i) {
        const bmp::FieldSpot spot = kHeaderFields[i].spot;
        // A field must fit completely: with 20 bytes, biSize ends at 18 and is read, while biWidth
        // would end at 22 and stays empty.
        if (static_cast<std::size_t>(spot.offset) + static_cast<std::size_t>(spot.size) >
            bytes.size())
            continue;
        const auto offset = static_cast<std::size_t>(spot.offset);
        header.values[i] = spot.size == 2 ? read_i16_le(bytes, offset) : read_i32_le(bytes, offset);
    }
    return header;
}

// The index is not checked here and must be below 16.
std::string header_field_text(const BitmapHeaderInfo& header, std::size_t index) {
    const std::optional<std::int32_t>& value = header.values[index];
    if (!value) return {};
    if (index != static_cast<std::size_t>(HeaderFieldId::bfType)) return decimal_text(*value);
    // The two magic bytes are characters.
    const auto bits = static_cast<std::uint32_t>(*value);
    // The low byte was first in the file: 0x4D42 gives 0x42 'B', then 0x4D 'M'.
    return magic_byte_text(static_cast<std::uint8_t>(bits)) +
           magic_byte_text(static_cast<std::uint8_t>(bits >> 8));
}

}  // namespace pelscan
