/*
 * Formats and parses numbers with to_chars and from_chars, which ignore the locale, and pads text
 * for columns. The spaced and grouped forms start from decimal_text and add to its result.
 */
#include "bitmap/text/text_format.hpp"

#include <charconv>

namespace pelscan {

std::string decimal_text(std::int64_t value) {
    std::string text;
    append_decimal(text, value);
    return text;
}

void append_decimal(std::string& out, std::int64_t value) {
    // INT64_MIN takes 20 characters with its sign; to_chars writes no terminator, so result.ptr
    // marks the end.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

std::string spaced_decimal_text(std::int64_t value) {
    std::string text = decimal_text(value);
    if (value >= 0) text.insert(text.begin(), ' ');
    return text;
}

std::string fixed_text(double value, int digits) {
    // DBL_MAX has 309 digits before the point, so with sign and point there is room for 89 places.
    char text[400];  // room for DBL_MAX in full
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
    return std::string(text, result.ptr);
}

std::string right_aligned(std::string_view text, std::size_t n) {
    std::string out;
    if (text.size() < n) out.assign(n - text.size(), ' ');
    out.append(text);
    return out;
}

std::string left_aligned(std::string_view text, std::size_t n) {
    std::string out(text);
    if (out.size() < n) out.append(n - out.size(), ' ');
    return out;
}

std::optional<std::int64_t> offset_value(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars would itself take a '-', so the sign is refused here, after the prefix is gone:
    // "0x-5" fails too.
    if (text.empty() || text[0] == '+' || text[0] == '-') return std::nullopt;
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Text left over fails: "12a" stops at 'a', and a bare "0x", read as decimal, stops at 'x'.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string grouped_decimal_text(std::int64_t value) {
    const std::string digits = decimal_text(value);
    const std::size_t sign = digits.starts_with('-') ? 1 : 0;
    std::string text = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        // Counts the digits still to come: in "-65536" the comma falls at i = 3, with three left.
        // i > sign keeps a comma from following the '-' of "-123456".
        if (i > sign && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

}  // namespace pelscan
