#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pelscan {

// How a byte is shown as a character. Three places, three rules, all keeping
// printable ASCII (0x20-0x7E) as itself:
//   byte_glyph         the text column of a hex dump (pelscan-cli dump, the
//                      バイト tab): one char per byte, "." for the rest;
//   escaped_bytes_text the raw signature of the field listing: "\xNN" for the
//                      rest, so that every byte can be read back;
//   magic_byte_text    the bfType box of the window: 0xA1-0xDF as the
//                      half-width katakana they are in Shift_JIS, U+FFFD for
//                      the rest (UTF-8).

constexpr bool is_printable_ascii(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

constexpr char byte_glyph(std::uint8_t byte) {
    return is_printable_ascii(byte) ? static_cast<char>(byte) : '.';
}

std::string escaped_bytes_text(std::span<const std::uint8_t> bytes);

std::string magic_byte_text(std::uint8_t byte);

}  // namespace pelscan
