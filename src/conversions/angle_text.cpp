#include "conversions/angle_text.hpp"

#include <cstdlib>
#include <string>

namespace pelscan {

namespace {

// One character of the text folded to ASCII: full-width U+FF01-U+FF5E to
// U+0021-U+007E, the ideographic space and the minus sign U+2212 to their
// ASCII forms. Anything else becomes '\x01', which continues no number.
char next_folded(std::string_view text, std::size_t& i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
        ++i;
        return static_cast<char>(byte);
    }
    std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (i + length > text.size()) length = text.size() - i;
    char32_t cp = 0;
    if (length == 3) {
        cp = (static_cast<char32_t>(byte & 0x0F) << 12) |
             (static_cast<char32_t>(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
             (static_cast<char32_t>(static_cast<unsigned char>(text[i + 2]) & 0x3F));
    }
    i += length;
    if (cp >= 0xFF01 && cp <= 0xFF5E) return static_cast<char>(cp - 0xFF01 + 0x21);
    if (cp == 0x3000) return ' ';
    if (cp == 0x2212) return '-';
    return '\x01';
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

double parse_angle_text(std::string_view utf8) {
    // Fold and drop blanks first, then take the longest prefix that is a number.
    std::string folded;
    for (std::size_t i = 0; i < utf8.size();) {
        const char c = next_folded(utf8, i);
        if (!is_blank(c)) folded += c;
    }

    std::string number;
    std::size_t i = 0;
    auto peek = [&](std::size_t k) { return i + k < folded.size() ? folded[i + k] : '\0'; };
    if (peek(0) == '+' || peek(0) == '-') number += folded[i++];
    bool digits = false;
    while (is_digit(peek(0))) {
        number += folded[i++];
        digits = true;
    }
    if (peek(0) == '.') {
        number += folded[i++];
        while (is_digit(peek(0))) {
            number += folded[i++];
            digits = true;
        }
    }
    if (!digits) return 0.0;
    const char e = peek(0);
    if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
        std::size_t k = 1;
        if (peek(k) == '+' || peek(k) == '-') ++k;
        if (is_digit(peek(k))) {
            number += 'e';
            for (std::size_t j = 1; j < k; ++j) number += peek(j);
            i += k;
            while (is_digit(peek(0))) number += folded[i++];
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace pelscan
