/*
 * Checks the texts that describe a byte of a bitmap file: its offset, glyph, region and field, and
 * the numbers and pixels it holds. Most picture tests build a file in memory, turn it into a
 * structure model and ask for the text at chosen offsets. Pixel details also need a byte map and a
 * row reader made from the model's image; without them the data text still gives numbers and table
 * entries. Expected offsets follow from the file layout, so a change to a fixture's header or
 * table size moves them.
 */
#include <gtest/gtest.h>

#include "bitmap/decoding/pixel_byte_map.hpp"
#include "bitmap/text/byte_glyph.hpp"
#include "controller/byte_view_texts.hpp"
#include "controller/structure_model_builder.hpp"
#include "support/bmp_writer.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;

Bytes four_bit_picture() {
    // The qualified name reaches the shared fixture; unqualified, the function would call itself.
    return make_bmp(testing::four_bit_picture());
}

// Spaces around the number and either case of the prefix and digits are accepted. An empty text, a
// prefix without digits, a sign, a stray letter or a number too large for 64 bits gives no offset
// rather than a partial one.
TEST(ByteViewTexts, OffsetsTypedInDecimalOrHex) {
    const struct {
        const char* text;
        std::optional<std::int64_t> offset;
    } cases[] = {
        {"1234", 1234},        {" 0x4D2 ", 1234},
        {"0X4d2", 1234},       {"0", 0},
        {"", std::nullopt},    {"0x", std::nullopt},
        {"-5", std::nullopt},  {"12a", std::nullopt},
        {"0xG", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_offset_text(c.text), c.offset) << c.text;
}

TEST(ByteViewTexts, OffsetColumnAndGlyphs) {
    EXPECT_EQ(row_offset_text(0x4D0, 5000), "000004D0");
    // An offset past 32 bits widens the column from eight digits to ten, although this one needs
    // only nine. The 5 must be 64 bits wide before the shift, since shifting an int by 32 is
    // undefined.
    EXPECT_EQ(row_offset_text(0x100000000, std::int64_t{5} << 32), "0100000000");
    EXPECT_EQ(byte_glyph('B'), 'B');
    EXPECT_EQ(byte_glyph(0x7F), '.');
    EXPECT_EQ(byte_glyph(0x0A), '.');
    // Control characters and bytes outside ASCII show as a dot.
    EXPECT_EQ(byte_glyph(0xE3), '.');
}

// The status line names the region and the field; the data line reads the
// numbers little-endian, names a table entry and the pixels a byte holds.
TEST(ByteViewTexts, PlaceAndDataOfTheCursor) {
    const Bytes bytes = four_bit_picture();
    const StructureModel model = build_structure_model(bytes, "four.bmp");
    EXPECT_EQ(byte_place_text(model, 2), "オフセット 2 (0x2)  ファイルヘッダ  bfSize +0");
    // biWidth starts at 18, so byte 19 is its second byte, +1.
    EXPECT_EQ(byte_place_text(model, 19), "オフセット 19 (0x13)  情報ヘッダ  biWidth +1");
    // bfSize = 126: 54 + 64 + 8.
    EXPECT_EQ(byte_data_text(model, nullptr, nullptr, 2),
              "バイト 0x7E 126  u16 126  u32 126  i32 126");
    // Entry 1 of the sample table: blue 1, green 254, red 0.
    const std::string entry = byte_data_text(model, nullptr, nullptr, 58);
    // Entries take four bytes from 54 on, so entry 1 starts at 58.
    EXPECT_NE(entry.find("カラーテーブル [1] #00FE01"), std::string::npos) << entry;
    // The last byte: no room for u16 and beyond.
    const auto last = static_cast<std::int64_t>(bytes.size()) - 1;
    EXPECT_EQ(byte_data_text(model, nullptr, nullptr, last).find("u16"), std::string::npos);
    // One past the end is no byte of the file and gives an empty text.
    EXPECT_EQ(byte_data_text(model, nullptr, nullptr, last + 1), "");

    // The first pixel byte (118) is the bottom row's 0x01: pixels (0, 1) and (1, 1).
    const PixelByteMap map(*model.image);
    WholePictureRows rows(model.image);
    const std::string pixels = byte_data_text(model, &map, &rows, 118);
    EXPECT_NE(pixels.find("(0, 1) 番号 0  (1, 1) 番号 1"), std::string::npos) << pixels;
    EXPECT_EQ(byte_place_text(model, 118), "オフセット 118 (0x76)  画素データ");
    // The byte holds two pixels, but they come back as a single element.
    ASSERT_EQ(pixels_of_cursor(&map, 118).size(), 1u);
    EXPECT_TRUE(pixels_of_cursor(nullptr, 118).empty());
}

// A byte of a 64-bit pixel names its channel and the channel's s2.13 value;
// biBitCount's meaning says what the channels are.
TEST(ByteViewTexts, BytesOf64BitPixelsNameTheirChannels) {
    const Bytes bytes = testing::rgba64_row_bmp({{0, 4096, 8192, 8192}, {-8192, 0, 9000, 2048}});
    const StructureModel model = build_structure_model(bytes, "deep.bmp");
    const PixelByteMap map(*model.image);
    WholePictureRows rows(model.image);
    // The pixels follow the 14-byte file header and a 124-byte information header, with no table
    // between. Each takes 8 bytes, two per channel in the order B, G, R, A, so + 13 is byte 5 of
    // pixel 1, the high byte of R.
    constexpr std::int64_t kPixels = 14 + 124;
    struct Case {
        std::int64_t offset;
        const char* pixel;
        const char* channel;
    };
    for (const Case& c : {
             Case{kPixels, "(0, 0) #FFBC00", "チャンネル B 0 (0.000)"},
             Case{kPixels + 3, "(0, 0) #FFBC00", "チャンネル G 4096 (0.500)"},
             Case{kPixels + 4, "(0, 0) #FFBC00", "チャンネル R 8192 (1.000)"},
             Case{kPixels + 8, "(1, 0) #FF0000", "チャンネル B -8192 (-1.000)"},
             Case{kPixels + 13, "(1, 0) #FF0000", "チャンネル R 9000 (1.099)"},
             Case{kPixels + 15, "(1, 0) #FF0000", "チャンネル A 2048 (0.250)"},
         }) {
        // The channel text keeps values outside 0 to 1, such as 9000 / 8192 = 1.099, while the
        // colour clamps them: red above 1 becomes FF and blue at -1 becomes 00.
        const std::string text = byte_data_text(model, &map, &rows, c.offset);
        SCOPED_TRACE(text);
        EXPECT_NE(text.find(std::string(c.pixel) + "  " + c.channel), std::string::npos);
    }
    // Bytes outside the pixels name no channel.
    EXPECT_EQ(byte_data_text(model, &map, &rows, 28).find("チャンネル"), std::string::npos);
    // Makes the test fail if no field is called biBitCount.
    bool named = false;
    for (const StructureGroup& group : model.groups) {
        for (const StructureField& field : group.fields) {
            if (field.name != "biBitCount") continue;
            EXPECT_EQ(field.meaning, "B・G・R・A 各 16 ビット s2.13、線形の光");
            named = true;
        }
    }
    EXPECT_TRUE(named);
}

TEST(ByteViewTexts, RegionOfAByteIsTheLastThatHoldsIt) {
    // Ends are exclusive, so byte 60 lies in no region and gives -1. Bytes 30 to 39 lie in both
    // the table and the pixels, and the later region wins.
    const std::vector<StructureRegion> regions{{RegionKind::file_header, 0, 14},
                                               {RegionKind::colour_table, 14, 40},
                                               {RegionKind::pixels, 30, 60}};
    const std::vector<StructureOverlap> overlaps{
        {RegionKind::colour_table, RegionKind::pixels, 30, 40}};
    EXPECT_EQ(region_of_byte(regions, 0), 0);
    EXPECT_EQ(region_of_byte(regions, 29), 1);
    EXPECT_EQ(region_of_byte(regions, 30), 2);
    EXPECT_EQ(region_of_byte(regions, 60), -1);
    EXPECT_FALSE(byte_in_overlap(overlaps, 29));
    // 39 is the last shared byte, as the overlap's end of 40 is exclusive too.
    EXPECT_TRUE(byte_in_overlap(overlaps, 39));
}

}  // namespace
}  // namespace pelscan
