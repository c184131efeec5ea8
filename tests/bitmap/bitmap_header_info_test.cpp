/*
 * Checks that a bitmap's header is read field by field and shown as text, even when the file is
 * short or no bitmap at all. Apart from the check of single magic bytes, the cases build bytes in
 * memory and pass them through one reader, which parses the layout, reads the values and renders
 * each field's text. Those texts are indexed like kHeaderFields, so a field's name and text share
 * one index, and the cases compare the texts as well as the numeric accessors.
 */
#include "bitmap/format/bitmap_header_info.hpp"

#include <gtest/gtest.h>

#include "bitmap/format/bitmap_header_info.hpp"
#include "bitmap/text/byte_glyph.hpp"
#include "support/bmp_writer.hpp"
#include "support/distinct_header.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;

// The BitmapHeaderInfo reading of `bytes` with each field's box text.
struct Reading {
    BitmapHeaderInfo info;
    std::array<std::string, kHeaderFields.size()> texts;
};

Reading read_header_info(const Bytes& bytes) {
    Reading reading{read_bitmap_header(read_bmp_layout(bytes)), {}};
    for (std::size_t i = 0; i < kHeaderFields.size(); ++i) {
        reading.texts[i] = header_field_text(reading.info, i);
    }
    return reading;
}

std::string text_of(const Reading& header, std::string_view name) {
    for (std::size_t i = 0; i < kHeaderFields.size(); ++i) {
        if (kHeaderFields[i].name == name) return header.texts[i];
    }
    // A misspelt name fails the test here without ending it, and the caller goes on with an empty
    // text.
    ADD_FAILURE() << "no field " << name;
    return {};
}

TEST(BitmapHeaderInfo, Ordinary8BitFile) {
    const Reading header = read_header_info(testing::make_8bit_bmp(4, 2, Bytes(8, 1)));
    EXPECT_EQ(text_of(header, "bfType"), "BM");
    EXPECT_EQ(text_of(header, "biSize"), "40");
    EXPECT_EQ(text_of(header, "biPlanes"), "1");
    EXPECT_EQ(text_of(header, "biBitCount"), "8");
    EXPECT_EQ(text_of(header, "bfOffBits"), "1078");  // 54 + 4 * 256
    // The pixels start at 1078 and take two rows of 4 bytes, which need no padding: 1078 + 8.
    EXPECT_EQ(text_of(header, "bfSize"), "1086");
    EXPECT_EQ(text_of(header, "biXPelsPerMeter"), "2835");
    EXPECT_EQ(header.info.bfOffBits(), 1078);
    EXPECT_EQ(header.info.biWidth(), 4);
    EXPECT_EQ(header.info.biHeight(), 2);
    EXPECT_EQ(header.info.biBitCount(), 8);
    EXPECT_EQ(header.info.bfSize(), 1086);
    EXPECT_EQ(header.info.biSize(), 40);
}

TEST(BitmapHeaderInfo, EveryFieldReadSignedFromItsOwnOffset) {
    const Reading header = read_header_info(testing::make_bmp(testing::distinct_header_fields()));
    for (std::size_t i = 0; i < kHeaderFields.size(); ++i) {
        EXPECT_EQ(kHeaderFields[i].name, testing::kDistinctHeaderTexts[i].name);
        EXPECT_EQ(header.texts[i], testing::kDistinctHeaderTexts[i].text) << kHeaderFields[i].name;
    }
    EXPECT_EQ(header.info.biHeight(), -7);
    // The stored top bit is set, so an unsigned read would give 2147483649 instead.
    EXPECT_EQ(header.info.bfSize(), -2147483647);
    EXPECT_EQ(header.info.biCompression(), 3);
    EXPECT_EQ(header.info.biClrUsed(), 13);
}

TEST(BitmapHeaderInfo, ShortFileShowsOnlyWholeFields) {
    // 10 bytes: bfType, bfSize, bfReserved1 and bfReserved2 are whole; the rest are not.
    Bytes bytes = {'B', 'M', 0x10, 0, 0, 0, 5, 0, 6, 0};
    const Reading header = read_header_info(bytes);
    EXPECT_EQ(header.texts[0], "BM");
    EXPECT_EQ(header.texts[1], "16");
    EXPECT_EQ(header.texts[2], "5");
    EXPECT_EQ(header.texts[3], "6");
    for (std::size_t i = 4; i < kHeaderFields.size(); ++i) EXPECT_EQ(header.texts[i], "") << i;
    EXPECT_EQ(header.info.bfSize(), 16);
    // A field that is not whole has no value, yet its accessor returns 0, so only the empty text
    // or the missing value tells it from a stored 0.
    for (std::size_t i = 4; i < kHeaderFields.size(); ++i) EXPECT_FALSE(header.info.values[i]) << i;

    // bfOffBits needs bytes 10..13: with 13 bytes it is empty and kept as 0.
    bytes.insert(bytes.end(), {0x36, 0, 0});
    EXPECT_EQ(read_header_info(bytes).texts[4], "");
    EXPECT_EQ(read_header_info(bytes).info.bfOffBits(), 0);

    const Reading one_byte = read_header_info(Bytes{'B'});
    EXPECT_EQ(one_byte.texts[0], "");
    const Reading empty = read_header_info(Bytes{});
    for (const std::string& text : empty.texts) EXPECT_EQ(text, "");
}

TEST(BitmapHeaderInfo, NonBmpFileIsShownAsItsBytes) {
    // Bytes 2 to 5 are 'l', 'l', 'o' and ',', that is 6C 6C 6F 2C; read lowest byte first as one
    // 32-bit number they make 0x2C6F6C6C.
    const std::string text = "Hello, this is plainly not a bitmap file but a text file!!";
    const Reading header = read_header_info(Bytes(text.begin(), text.end()));
    EXPECT_EQ(header.texts[0], "He");
    // "ll" as a little-endian 16-bit value: 0x6C6C.
    EXPECT_EQ(header.texts[1], std::to_string(0x2C6F6C6C));
}

TEST(BitmapHeaderInfo, MagicBytesStayVisible) {
    struct Case {
        std::uint8_t byte;
        const char* text;
    };
    for (const Case& c :
         {Case{'B', "B"}, Case{' ', " "}, Case{'~', "~"}, Case{0xA1, "｡"}, Case{0xB1, "ｱ"},
          Case{0xDF, "ﾟ"}, Case{0x00, "\xEF\xBF\xBD"}, Case{0x0A, "\xEF\xBF\xBD"},
          Case{0x7F, "\xEF\xBF\xBD"}, Case{0x80, "\xEF\xBF\xBD"}, Case{0xA0, "\xEF\xBF\xBD"},
          Case{0xE0, "\xEF\xBF\xBD"}, Case{0xFF, "\xEF\xBF\xBD"}}) {
        // The cases sit at range edges: '~' (0x7E) is the last printable ASCII byte, and 0xA1 and
        // 0xDF become the first and last half-width katakana forms. Their neighbours 0x7F, 0xA0
        // and 0xE0 become U+FFFD, written here as EF BF BD.
        EXPECT_EQ(magic_byte_text(c.byte), c.text) << int(c.byte);
    }
}

}  // namespace
}  // namespace pelscan
