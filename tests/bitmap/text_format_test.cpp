/*
 * Pins the exact text that the number, hex, byte and colour formatters produce, and the one parser
 * that reads an offset back from text. The cases sit at the edges: zero, empty text, the limits of
 * 64-bit integers, and values wider than the width asked for. The functions are called directly
 * and share no state; the append variants add to a string the caller owns.
 */
#include "bitmap/text/text_format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>

#include "bitmap/text/byte_glyph.hpp"
#include "bitmap/text/colour_text.hpp"
#include "bitmap/text/hex_text.hpp"

namespace pelscan {
namespace {

// The spaced form puts a space where a negative number has its minus sign, so 479 and -479 would
// take the same width.
TEST(TextFormat, DecimalAndSpacedDecimal) {
    struct Case {
        std::int64_t value;
        const char* decimal;
        const char* spaced;
    };
    for (const Case& c : {Case{0, "0", " 0"}, Case{479, "479", " 479"}, Case{-5, "-5", "-5"},
                          Case{-2147483648LL, "-2147483648", "-2147483648"}}) {
        EXPECT_EQ(decimal_text(c.value), c.decimal);
        EXPECT_EQ(spaced_decimal_text(c.value), c.spaced);
    }
}

// The width is a minimum: nine digits asked to fit 8 come back whole, since a dropped digit would
// show a different number.
TEST(TextFormat, RightAlignedPadsButNeverCuts) {
    EXPECT_EQ(right_aligned("7", 4), "   7");
    EXPECT_EQ(right_aligned("1234", 4), "1234");
    EXPECT_EQ(right_aligned("123456789", 8), "123456789");
    EXPECT_EQ(right_aligned("", 2), "  ");
}

}  // namespace
}  // namespace pelscan

namespace pelscan {
namespace {

// The whole text must be a number: no sign, no leading space, nothing after the digits, and at
// least one digit after 0x. One above INT64_MAX is refused and not wrapped. An empty optional
// keeps bad input apart from a real 0.
TEST(TextFormat, OffsetValuesInDecimalOrHex) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"1234", 1234},
        {"0x4D2", 1234},
        {"0X4d2", 1234},
        {"0", 0},
        {"9223372036854775807", INT64_MAX},
        {"0x7FFFFFFFFFFFFFFF", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"0x", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"0x-5", std::nullopt},
        {" 5", std::nullopt},
        {"12a", std::nullopt},
        {"0xG", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(offset_value(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace pelscan

namespace pelscan {
namespace {

// INT64_MIN is the hard case, as its magnitude does not fit in an int64_t. The leading "at " shows
// that appending keeps what was there.
TEST(TextFormat, AppendedDecimalsAndLeftAlignment) {
    std::string text = "at ";
    append_decimal(text, INT64_MIN);
    text += ' ';
    append_decimal(text, INT64_MAX);
    EXPECT_EQ(text, "at -9223372036854775808 9223372036854775807");
    EXPECT_EQ(left_aligned("7", 4), "7   ");
    EXPECT_EQ(left_aligned("12345", 4), "12345");
    EXPECT_EQ(left_aligned("", 2), "  ");
}

// Rounded as printf rounds the exact binary value, never by hand: a tie goes
// to the even digit, and 2.675 lies below its decimal text.
TEST(TextFormat, FixedPlaces) {
    // 0.125 and 0.375 are exact in binary, so they are true ties: one goes down to 0.12, the other
    // up to 0.38. -0.04 rounds to zero but keeps its sign, and 1e20 is beyond the range of a
    // 64-bit integer.
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {0.0, 2, "0.00"},
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {2.675, 2, "2.67"},
        {-1.5, 0, "-2"},
        {-0.04, 1, "-0.0"},
        {1e20, 1, "100000000000000000000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(fixed_text(c.value, c.digits), c.text) << c.value;
}

// A width of 0 still prints the digits of 0xAB, and 0x123456789 keeps its nine digits when 8 are
// asked for.
TEST(HexText, DigitsPaddedOnlyUpToTheWidthAsked) {
    const struct {
        std::uint64_t value;
        int min_digits;
        const char* text;
    } cases[] = {
        {0, 1, "0"},
        {0, 8, "00000000"},
        {0xAB, 0, "AB"},
        {0x4D0, 8, "000004D0"},
        {0x123456789, 8, "123456789"},
        {UINT64_MAX, 8, "FFFFFFFFFFFFFFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex_digits_text(c.value, c.min_digits), c.text) << c.text;
        // Starting from "x" tells appending from overwriting.
        std::string appended = "x";
        append_hex_digits(appended, c.value, c.min_digits);
        EXPECT_EQ(appended, std::string("x") + c.text);
    }
}

// Bytes take two digits, offsets as few as they need. The separator stands only between bytes, so
// there is none at the end and an empty span gives an empty string.
TEST(HexText, BytesAndOffsets) {
    EXPECT_EQ(hex_byte_text(0x00), "00");
    EXPECT_EQ(hex_byte_text(0x0A), "0A");
    EXPECT_EQ(hex_byte_text(0xFF), "FF");
    const std::uint8_t bm[] = {0x42, 0x4D, 0xE3};
    EXPECT_EQ(hex_bytes_text(bm, " "), "42 4D E3");
    EXPECT_EQ(hex_bytes_text(bm, ""), "424DE3");
    EXPECT_EQ(hex_bytes_text({}, " "), "");
    EXPECT_EQ(hex_offset_text(0), "0x0");
    EXPECT_EQ(hex_offset_text(0xA), "0xA");
    EXPECT_EQ(hex_offset_text(INT64_MAX), "0x7FFFFFFFFFFFFFFF");
    EXPECT_EQ(offset_in_both_bases_text(0), "0 (0x0)");
    EXPECT_EQ(offset_in_both_bases_text(500), "500 (0x1F4)");
}

// The dump's text column and the field listing's signature show a byte by
// different rules on purpose: one column per byte there, every byte legible
// here. (bfType's box, the third rule, is pinned with the classic header.)
TEST(ByteGlyph, DumpColumnAndEscapedSignature) {
    // Both rules change at the same places: 0x20 to 0x7E stand for themselves, and the listed
    // bytes outside that range become a dot in one and \x with two hex digits in the other.
    const struct {
        std::uint8_t byte;
        char glyph;
        const char* escaped;
    } cases[] = {
        {0x00, '.', "\\x00"}, {0x09, '.', "\\x09"}, {0x1F, '.', "\\x1F"}, {0x20, ' ', " "},
        {0x42, 'B', "B"},     {0x7E, '~', "~"},     {0x7F, '.', "\\x7F"}, {0x80, '.', "\\x80"},
        {0xA1, '.', "\\xA1"}, {0xDF, '.', "\\xDF"}, {0xFF, '.', "\\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(byte_glyph(c.byte), c.glyph) << int(c.byte);
        EXPECT_EQ(escaped_bytes_text(std::span(&c.byte, 1)), c.escaped) << int(c.byte);
    }
    // The array's length is what counts, so the zero in the middle does not end the text.
    const std::uint8_t signature[] = {'B', 0x00, 'M'};
    EXPECT_EQ(escaped_bytes_text(signature), "B\\x00M");
}

// A packed colour has red in bits 16 to 23 and blue in the lowest byte. With four separate
// channels the fourth is written even when it is 0, giving eight digits.
TEST(ColourText, SixOrEightDigits) {
    EXPECT_EQ(colour_hex_text(std::uint32_t{0}), "#000000");
    EXPECT_EQ(colour_hex_text(std::uint32_t{0xFFFFFF}), "#FFFFFF");
    EXPECT_EQ(colour_hex_text(std::uint32_t{0xFF0A0B0C}), "#0A0B0C");  // past bit 23: ignored
    EXPECT_EQ(colour_hex_text(0x01, 0x02, 0x03), "#010203");
    EXPECT_EQ(colour_hex_text(0xAB, 0xCD, 0xEF, 0x00), "#ABCDEF00");
}

}  // namespace
}  // namespace pelscan
