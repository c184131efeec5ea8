/*
 * Turns numbers into decimal, hex and colour text, pads columns on the left, and reads a typed
 * offset back into a number.
 */
#include "bitmap/text_format.hpp"

#include <charconv>

namespace pelscan {

std::string decimal_text(std::int64_t value) {
    return std::to_string(value);
}

std::string spaced_decimal_text(std::int64_t value) {
    std::string text = decimal_text(value);
    if (value >= 0) text.insert(text.begin(), ' ');
    return text;
}

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string colour_hex_text(std::uint32_t rgb) {
    std::string text = "#";
    // Six digits from the top: shift 20 takes red's high half and shift 0 blue's low half, so bits
    // past 23 never show.
    for (int shift = 20; shift >= 0; shift -= 4) text += kHexDigits[(rgb >> shift) & 0xF];
    return text;
}

std::string colour_hex_text(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // Packs the channels into the layout the other overload reads: 0xFF, 0x80, 0x00 become
    // 0xFF8000.
    return colour_hex_text(std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue);
}

std::string hex_offset_text(std::int64_t offset) {
    auto bits = static_cast<std::uint64_t>(offset);
    std::string digits;
    // Digits come out lowest first, so each goes in front: 0x1F4 builds "4", "F4", "1F4". The body
    // runs once even for 0, giving "0".
    do {
        digits.insert(digits.begin(), kHexDigits[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    return "0x" + digits;
}

std::string right_aligned(std::string_view text, std::size_t n) {
    std::string out;
    if (text.size() < n) out.assign(n - text.size(), ' ');
    out.append(text);
    return out;
}

std::optional<std::int64_t> offset_value(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text[0] == '+' || text[0] == '-') return std::nullopt;
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Both tests are needed: ec catches a missing number or one past INT64_MAX, ptr catches text
    // after the number, as in "12a".
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace pelscan
