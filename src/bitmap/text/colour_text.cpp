/*
 * The overloads build on one another: the packed form splits into three channels, and the alpha
 * form appends one more byte to the three-channel text.
 */
#include "bitmap/text/colour_text.hpp"

#include "bitmap/text/hex_text.hpp"

namespace pelscan {

std::string colour_hex_text(std::uint32_t rgb) {
    // The casts keep the low eight bits of each shift, so 0x12FF8000 gives "#FF8000".
    return colour_hex_text(static_cast<std::uint8_t>(rgb >> 16),
                           static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
}

std::string colour_hex_text(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::string text = "#";
    append_hex_byte(text, red);
    append_hex_byte(text, green);
    append_hex_byte(text, blue);
    return text;
}

std::string colour_hex_text(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                            std::uint8_t alpha) {
    std::string text = colour_hex_text(red, green, blue);
    append_hex_byte(text, alpha);
    return text;
}

}  // namespace pelscan
