#include "bitmap/text_format.hpp"

namespace pelscan {

std::string decimal_text(std::int64_t value) { return std::to_string(value); }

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
    for (int shift = 20; shift >= 0; shift -= 4) text += kHexDigits[(rgb >> shift) & 0xF];
    return text;
}

std::string colour_hex_text(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return colour_hex_text(std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue);
}

std::string hex_offset_text(std::int64_t offset) {
    auto bits = static_cast<std::uint64_t>(offset);
    std::string digits;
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

}  // namespace pelscan
