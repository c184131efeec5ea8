/*
 * The tests compare what the palette writers return, whole or in chosen bytes, with values worked
 * out by hand. One small table goes through the text palettes, the binary ones and the CSV, so the
 * same three colours can be followed from format to format. Empty tables and tables of 256 entries
 * cover the ends of the range, where sizes and trailers change. The rounding of percentages is
 * tested apart from the CSV that prints them.
 */
#include "reports/palette_export.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pelscan {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Entries are red, green, blue, reserved. The digits differ in number from value to value, which
// shows up padding in the text formats, and the 9 would stand out if it leaked into the RIFF flags
// byte.
const std::vector<ColourTableEntry> kThree = {
    {0, 0, 0, 0},
    {255, 128, 7, 9},  // the reserved byte never reaches a palette file
    {10, 200, 99, 0},
};

TEST(PaletteExport, FormatNames) {
    EXPECT_EQ(palette_format_named("gpl"), PaletteFormat::gpl);
    EXPECT_EQ(palette_format_named("jasc"), PaletteFormat::jasc);
    EXPECT_EQ(palette_format_named("riff"), PaletteFormat::riff);
    EXPECT_EQ(palette_format_named("act"), PaletteFormat::act);
    EXPECT_EQ(palette_format_named("csv"), PaletteFormat::csv);
    // Names match by exact case, and an unknown or empty name gives no format instead of a default
    // one.
    EXPECT_EQ(palette_format_named("GPL"), std::nullopt);
    EXPECT_EQ(palette_format_named(""), std::nullopt);
    EXPECT_TRUE(palette_format_is_text(PaletteFormat::gpl));
    EXPECT_TRUE(palette_format_is_text(PaletteFormat::csv));
    EXPECT_FALSE(palette_format_is_text(PaletteFormat::riff));
    EXPECT_FALSE(palette_format_is_text(PaletteFormat::act));
}

TEST(PaletteExport, GimpPaletteInGimpsOwnLayout) {
    // Components are right-aligned to three columns in this format, while the JASC one writes the
    // same numbers without padding.
    EXPECT_EQ(gimp_palette(kThree, "pal8.bmp"),
              "GIMP Palette\n"
              "Name: pal8.bmp\n"
              "Columns: 16\n"
              "#\n"
              "  0   0   0\tIndex 0\n"
              "255 128   7\tIndex 1\n"
              " 10 200  99\tIndex 2\n");
    // A name that would break the line is kept on it.
    EXPECT_EQ(gimp_palette({}, "a\nb\tc\x7f"), "GIMP Palette\nName: a?b?c?\nColumns: 16\n#\n");
}

TEST(PaletteExport, JascPaletteWithCrLf) {
    EXPECT_EQ(jasc_palette(kThree), "JASC-PAL\r\n0100\r\n3\r\n0 0 0\r\n255 128 7\r\n10 200 99\r\n");
    EXPECT_EQ(jasc_palette({}), "JASC-PAL\r\n0100\r\n0\r\n");
}

TEST(PaletteExport, RiffPaletteByteForByte) {
    const Bytes expected = {
        'R',  'I',  'F', 'F', 28, 0, 0, 0,  // 4 + 8 + 16 bytes follow
        'P',  'A',  'L', ' ',               //
        'd',  'a',  't', 'a', 16, 0, 0, 0,  // version, count, 3 entries
        0x00, 0x03, 3,   0,                 // version 0x0300, 3 entries
        0,    0,    0,   0,                 // red, green, blue, flags
        255,  128,  7,   0,                 //
        10,   200,  99,  0,
    };
    EXPECT_EQ(riff_palette(kThree), expected);

    std::vector<ColourTableEntry> full(256);
    for (int i = 0; i < 256; ++i)
        full[static_cast<std::size_t>(i)].red = static_cast<std::uint8_t>(i);
    const Bytes bytes = riff_palette(full);
    ASSERT_EQ(bytes.size(), 24u + 1024u);
    // The RIFF size leaves out its own 8 bytes: 24 + 1024 - 8 = 1040 = 0x0410, low byte first.
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), (Bytes{0x10, 0x04, 0, 0}));  // 1040
    // The data chunk holds version, count and entries: 4 + 1024 = 1028 = 0x0404. The count of 256
    // needs the high byte of its field, hence 0x00, 0x01.
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 24),
              (Bytes{0x04, 0x04, 0, 0, 0x00, 0x03, 0x00, 0x01}));
    EXPECT_EQ(bytes[24 + 4 * 255], 255);
}

TEST(PaletteExport, AdobeColourTableByteForByte) {
    // The table has a fixed size of 256 x 3 = 768 bytes, so slots past the three colours stay 0.
    Bytes expected(768, 0);
    expected[3] = 255;
    expected[4] = 128;
    expected[5] = 7;
    expected[6] = 10;
    expected[7] = 200;
    expected[8] = 99;
    // Fewer than 256 entries: the count, big-endian, and no transparent entry.
    expected.insert(expected.end(), {0x00, 0x03, 0xFF, 0xFF});
    EXPECT_EQ(act_palette(kThree), expected);

    // 256 entries: the table alone.
    std::vector<ColourTableEntry> full(256);
    for (int i = 0; i < 256; ++i) {
        full[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 1,
                                             static_cast<std::uint8_t>(255 - i), 0};
    }
    const Bytes bytes = act_palette(full);
    ASSERT_EQ(bytes.size(), 768u);
    // Entry 255 is {255, 1, 255 - 255}, which shows that the last colour is written and no trailer
    // follows it.
    EXPECT_EQ(Bytes(bytes.end() - 3, bytes.end()), (Bytes{255, 1, 0}));
    // An empty table is still a short one: 768 zero-padded bytes and the 4-byte trailer.
    EXPECT_EQ(act_palette({}).size(), 772u);
}

TEST(PaletteExport, CsvWithCountsAndShares) {
    // The total of 17 includes the 9 pixels of index 3, which gets no row of its own. The printed
    // shares therefore add up to less than 100: 5 / 17 is 29.41 and 3 / 17 is 17.65.
    const std::vector<std::int64_t> counts = {5, 0, 3, 9};  // index 3 lies past the table
    EXPECT_EQ(palette_csv(kThree, counts, 17),
              "index,red,green,blue,hex,count,share\r\n"
              "0,0,0,0,#000000,5,29.41\r\n"
              "1,255,128,7,#FF8007,0,0.00\r\n"
              "2,10,200,99,#0AC863,3,17.65\r\n");
    // Entries past the counts count 0.
    EXPECT_EQ(palette_csv(kThree, {}, 0),
              "index,red,green,blue,hex,count,share\r\n"
              "0,0,0,0,#000000,0,0.00\r\n"
              "1,255,128,7,#FF8007,0,0.00\r\n"
              "2,10,200,99,#0AC863,0,0.00\r\n");
}

TEST(PaletteExport, SharesRoundHalvesToTheEvenHundredth) {
    struct Case {
        std::int64_t count;
        std::int64_t total;
        const char* text;
    };
    // At 2^62 a count times 10000 no longer fits in 64 bits, so these cases fail if the share is
    // computed by a plain 64-bit product.
    constexpr std::int64_t kHuge = std::int64_t{1} << 62;
    for (const Case& c : {Case{0, 5, "0.00"}, Case{5, 5, "100.00"}, Case{1, 3, "33.33"},
                          Case{2, 3, "66.67"}, Case{1, 8, "12.50"}, Case{1, 16, "6.25"},
                          Case{1, 20000, "0.00"},  // 0.005 %: a half, down to even 0.00
                          Case{3, 20000, "0.02"},  // 0.015 %: up to 0.02
                          Case{5, 20000, "0.02"},  // 0.025 %: down to 0.02
                          Case{7, 20000, "0.04"},  // 0.035 %: up to 0.04
                          Case{1, 20001, "0.00"},  // just below a half
                          Case{1, 19999, "0.01"},  // just above a half
                          Case{kHuge - 1, kHuge, "100.00"}, Case{kHuge / 2, kHuge, "50.00"},
                          Case{kHuge / 3, kHuge, "33.33"}, Case{3, 0, "0.00"}}) {
        EXPECT_EQ(share_text(c.count, c.total), c.text) << c.count << " / " << c.total;
    }
}

}  // namespace
}  // namespace pelscan
