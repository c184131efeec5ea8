/*
 * The byte and digit functions that return a string start an empty one and hand it to their
 * append_ twin, so the digit rules sit in append_hex_byte and append_hex_digits; the offset texts
 * build on hex_digits_text.
 */
#include "bitmap/text/hex_text.hpp"

#include "bitmap/text/text_format.hpp"

namespace pelscan {

std::string hex_byte_text(std::uint8_t byte) {
    std::string text;
    append_hex_byte(text, byte);
    return text;
}

void append_hex_byte(std::string& out, std::uint8_t byte) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
}

std::string hex_bytes_text(std::span<const std::uint8_t> bytes, std::string_view separator) {
    std::string text;
    append_hex_bytes(text, bytes, separator);
    return text;
}

void append_hex_bytes(std::string& out, std::span<const std::uint8_t> bytes,
                      std::string_view separator) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The separator goes before each byte but the first, so none trails and none parts the
        // bytes from text already in out.
        if (i > 0 && !separator.empty()) out += separator;
        append_hex_byte(out, bytes[i]);
    }
}

std::string hex_digits_text(std::uint64_t value, int min_digits) {
    std::string text;
    append_hex_digits(text, value, min_digits);
    return text;
}

void append_hex_digits(std::string& out, std::uint64_t value, int min_digits) {
    char digits[16];
    int n = 16;
    // Fills the buffer from the back, lowest digit first; the body runs once even for 0, giving
    // "0". 0x4D0 leaves n at 13, so min_digits 8 adds 5 zeros.
    do {
        digits[--n] = kHexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    if (16 - n < min_digits) out.append(static_cast<std::size_t>(min_digits - (16 - n)), '0');
    out.append(digits + n, digits + 16);
}

std::string hex_offset_text(std::int64_t offset) {
    return "0x" + hex_digits_text(static_cast<std::uint64_t>(offset), 1);
}

std::string offset_in_both_bases_text(std::int64_t offset) {
    return decimal_text(offset) + " (" + hex_offset_text(offset) + ")";
}

}  // namespace pelscan
