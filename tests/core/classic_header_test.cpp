/*
 * Builds small bitmap files in memory and checks how their classic headers are read and shown. The
 * bytes go through read_bmp_layout and classic_header, then classic_field_text turns each field
 * into its box text, and one Reading keeps both the values and the texts. The tests compare the
 * two forms, since a field missing from a short file gives an empty text but a value of 0. Files
 * that are cut short, empty or not bitmaps at all must still give a reading instead of a failure.
 */
#include "bitmap/classic_header.hpp"

#include <gtest/gtest.h>

#include "bitmap/byte_glyph.hpp"
#include "bitmap/classic_header.hpp"
#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;

// The classic reading of `bytes` with each field's box text.
struct Reading {
    ClassicHeader info;
    std::array<std::string, kClassicFields.size()> texts;
};

// The texts start out empty and are filled by index, so texts[i] belongs to kClassicFields[i].
// Tests that address a text by number rely on that shared order.
Reading read_classic(const Bytes& bytes) {
    Reading reading{classic_header(read_bmp_layout(bytes)), {}};
    for (std::size_t i = 0; i < kClassicFields.size(); ++i) {
        reading.texts[i] = classic_field_text(reading.info, i);
    }
    return reading;
}

std::string text_of(const Reading& header, std::string_view name) {
    for (std::size_t i = 0; i < kClassicFields.size(); ++i) {
        if (kClassicFields[i].name == name) return header.texts[i];
    }
    // A misspelt field name is recorded as a failure here. Without it the empty result would pass
    // for the text of a field that is absent from the file.
    ADD_FAILURE() << "no field " << name;
    return {};
}

TEST(ClassicHeader, Ordinary8BitFile) {
    const Reading header = read_classic(testing::make_8bit_bmp(4, 2, Bytes(8, 1)));
    EXPECT_EQ(text_of(header, "bfType"), "BM");
    EXPECT_EQ(text_of(header, "biSize"), "40");
    EXPECT_EQ(text_of(header, "biPlanes"), "1");
    EXPECT_EQ(text_of(header, "biBitCount"), "8");
    EXPECT_EQ(text_of(header, "bfOffBits"), "1078");  // 54 + 4 * 256
    // The 1078 bytes before the pixels plus 2 rows of 4 bytes give 1086. A width of 4 needs no row
    // padding.
    EXPECT_EQ(text_of(header, "bfSize"), "1086");
    EXPECT_EQ(text_of(header, "biXPelsPerMeter"), "2835");
    EXPECT_EQ(header.info.bfOffBits(), 1078);
    EXPECT_EQ(header.info.biWidth(), 4);
    EXPECT_EQ(header.info.biHeight(), 2);
    EXPECT_EQ(header.info.biBitCount(), 8);
    EXPECT_EQ(header.info.bfSize(), 1086);
    EXPECT_EQ(header.info.biSize(), 40);
}

TEST(ClassicHeader, EveryFieldReadSignedFromItsOwnOffset) {
    // Each field gets a distinct value so a swapped offset or box shows up.
    BmpFields bmp;
    bmp.width = 3;
    bmp.height = -7;  // top-down
    bmp.bits = 24;
    bmp.planes = 1;
    bmp.compression = 3;
    bmp.reserved1 = -2;
    bmp.reserved2 = 513;
    bmp.x_pels = 11;
    bmp.y_pels = 12;
    bmp.clr_used = 13;
    bmp.clr_important = 14;
    bmp.size_image = 15;
    bmp.file_size = static_cast<std::int32_t>(0x80000001u);  // 2^31 + 1 shows negative
    bmp.off_bits = 77;
    const Reading header = read_classic(testing::make_bmp(bmp));
    // The texts stand in the order of kClassicFields, with the file header's five fields first and
    // biSize, 40, as the sixth. The negative height and reserved value also show that 32-bit and
    // 16-bit fields keep their sign.
    const std::vector<std::string> expected = {"BM", "-2147483647", "-2", "513", "77", "40",
                                               "3",  "-7",          "1",  "24",  "3",  "15",
                                               "11", "12",          "13", "14"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(header.texts[i], expected[i]) << kClassicFields[i].name;
    }
    EXPECT_EQ(header.info.biHeight(), -7);
    EXPECT_EQ(header.info.bfSize(), -2147483647);
    EXPECT_EQ(header.info.biCompression(), 3);
    EXPECT_EQ(header.info.biClrUsed(), 13);
}

TEST(ClassicHeader, ShortFileShowsOnlyWholeFields) {
    // 10 bytes: bfType, bfSize, bfReserved1 and bfReserved2 are whole; the rest are not.
    Bytes bytes = {'B', 'M', 0x10, 0, 0, 0, 5, 0, 6, 0};
    const Reading header = read_classic(bytes);
    EXPECT_EQ(header.texts[0], "BM");
    EXPECT_EQ(header.texts[1], "16");
    EXPECT_EQ(header.texts[2], "5");
    EXPECT_EQ(header.texts[3], "6");
    for (std::size_t i = 4; i < kClassicFields.size(); ++i) EXPECT_EQ(header.texts[i], "") << i;
    EXPECT_EQ(header.info.bfSize(), 16);
    // The value side must also mark these fields as not read, so that a missing field can be told
    // from a stored zero.
    for (std::size_t i = 4; i < kClassicFields.size(); ++i)
        EXPECT_FALSE(header.info.values[i]) << i;

    // bfOffBits needs bytes 10..13: with 13 bytes it is empty and kept as 0.
    bytes.insert(bytes.end(), {0x36, 0, 0});
    EXPECT_EQ(read_classic(bytes).texts[4], "");
    EXPECT_EQ(read_classic(bytes).info.bfOffBits(), 0);

    // bfType needs both of its bytes, so a lone B is not shown as half a type.
    const Reading one_byte = read_classic(Bytes{'B'});
    EXPECT_EQ(one_byte.texts[0], "");
    const Reading empty = read_classic(Bytes{});
    for (const std::string& text : empty.texts) EXPECT_EQ(text, "");
}

TEST(ClassicHeader, NonBmpFileIsShownAsItsBytes) {
    const std::string text = "Hello, this is plainly not a bitmap file but a text file!!";
    const Reading header = read_classic(Bytes(text.begin(), text.end()));
    // The first two bytes are shown as characters even though they are not the bitmap signature.
    EXPECT_EQ(header.texts[0], "He");
    // "ll" as a little-endian 16-bit value: 0x6C6C.
    EXPECT_EQ(header.texts[1], std::to_string(0x2C6F6C6C));
}

TEST(ClassicHeader, MagicBytesStayVisible) {
    struct Case {
        std::uint8_t byte;
        const char* text;
    };
    // Space to tilde show as themselves, and 0xA1 to 0xDF show as half-width katakana, where 0xB1
    // becomes U+FF71. The cases on both sides of these ranges, such as 0x7F, 0xA0 and 0xE0, give
    // the UTF-8 bytes of the replacement character U+FFFD, so an unprintable byte still leaves a
    // visible mark.
    for (const Case& c :
         {Case{'B', "B"}, Case{' ', " "}, Case{'~', "~"}, Case{0xA1, "｡"}, Case{0xB1, "ｱ"},
          Case{0xDF, "ﾟ"}, Case{0x00, "\xEF\xBF\xBD"}, Case{0x0A, "\xEF\xBF\xBD"},
          Case{0x7F, "\xEF\xBF\xBD"}, Case{0x80, "\xEF\xBF\xBD"}, Case{0xA0, "\xEF\xBF\xBD"},
          Case{0xE0, "\xEF\xBF\xBD"}, Case{0xFF, "\xEF\xBF\xBD"}}) {
        // The cast makes a failure print the byte as a number, because a std::uint8_t is streamed
        // as a character.
        EXPECT_EQ(magic_byte_text(c.byte), c.text) << int(c.byte);
    }
}

}  // namespace
}  // namespace pelscan
