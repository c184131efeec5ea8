/*
 * Reads the classic header fields as signed numbers from the layout's leading bytes, then formats
 * one at a time as text. A field the file is too short for stays without a value and becomes empty
 * text.
 */
#include "bitmap/classic_header.hpp"

#include "bitmap/byte_glyph.hpp"
#include "bitmap/byte_order.hpp"
#include "bitmap/text_format.hpp"

namespace pelscan {

ClassicHeader classic_header(const BmpLayout& layout) {
    // The 16 fields all lie in the first 54 bytes, which the model keeps.
    const std::span<const std::uint8_t> bytes = layout.head_bytes();
    ClassicHeader header;
    for (std::size_t i = 0; i < kClassicFields.size(); ++i) {
        const bmp::FieldSpot spot = kClassicFields[i].spot;
        // A field must fit whole; one cut off midway is skipped like a missing one.
        if (static_cast<std::size_t>(spot.offset + spot.size) > bytes.size()) continue;
        const auto offset = static_cast<std::size_t>(spot.offset);
        header.values[i] = spot.size == 2 ? read_i16_le(bytes, offset) : read_i32_le(bytes, offset);
    }
    return header;
}

std::string classic_field_text(const ClassicHeader& header, std::size_t index) {
    const std::optional<std::int32_t>& value = header.values[index];
    if (!value) return {};
    if (index != static_cast<std::size_t>(ClassicFieldId::bfType)) return decimal_text(*value);
    // The two magic bytes are characters.
    const auto bits = static_cast<std::uint32_t>(*value);
    // The value was read little-endian, so its low byte comes first in the file: "BM" is 0x4D42,
    // giving 0x42 'B', then 0x4D 'M'.
    return magic_byte_text(static_cast<std::uint8_t>(bits)) +
           magic_byte_text(static_cast<std::uint8_t>(bits >> 8));
}

}  // namespace pelscan
