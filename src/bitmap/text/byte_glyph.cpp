/*
 * Builds two string forms of a byte: both test is_printable_ascii first and differ in what they
 * put for the rest, an escape or a UTF-8 character.
 */
#include "bitmap/text/byte_glyph.hpp"

#include <string_view>

#include "bitmap/text/hex_text.hpp"

namespace pelscan {

namespace {

// U+FFFD: control characters and bytes without a single-byte meaning stay visible.
constexpr std::string_view kPlaceholder = "\xEF\xBF\xBD";

// Writes the one-, two- or three-byte form, so cp must stay below 0x10000; magic_byte_text passes
// at most 0xFF9F.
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

std::string escaped_bytes_text(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (is_printable_ascii(byte)) {
            text += static_cast<char>(byte);
        } else {
            text += "\\x";
            append_hex_byte(text, byte);
        }
    }
    return text;
}

std::string magic_byte_text(std::uint8_t byte) {
    if (is_printable_ascii(byte)) return std::string(1, static_cast<char>(byte));
    // The two ranges run in the same order, so one offset maps them: 0xB1 gives 0xFF71, which
    // utf8_of writes as EF BD B1.
    if (byte >= 0xA1 && byte <= 0xDF) return utf8_of(0xFF61 + (byte - 0xA1));
    return std::string(kPlaceholder);
}

}  // namespace pelscan
