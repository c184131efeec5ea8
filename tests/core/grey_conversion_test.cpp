/*
 * Checks the conversion of a picture to grey, from the weighting of a single colour to the whole
 * controller command. The command turns the colour table grey for indexed pictures and the pixels
 * themselves for 24 and 32 bits, then writes the result to a working copy. The preview and the
 * view show those same bytes, and the opened file stays as it was. A picture that cannot be
 * converted, or no picture at all, leads to a message and leaves no new working copy.
 */
#include "conversions/grey_palette.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "support/controller_fixture.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;
using testing::ControllerTest;

TEST(GreyLevel, WeightsInOrderWithHalvesToEven) {
    EXPECT_EQ(grey_level(255, 0, 0), 76);   // 76.245
    EXPECT_EQ(grey_level(0, 255, 0), 150);  // 149.685
    EXPECT_EQ(grey_level(0, 0, 255), 29);   // 29.07
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        // The weights 0.299, 0.587 and 0.114 add up to 1, so a colour that is already grey must
        // keep its level despite floating-point rounding.
        EXPECT_EQ(grey_level(b, b, b), b);
    }
    // Exhaustive check against the formula as written, evaluated separately.
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 3) {
            for (int b = 0; b < 256; b += 7) {
                // The volatile variables make each product and sum round to a double on its own,
                // so the compiler cannot fuse or reorder them. Red and green are added first,
                // because another order could change the last bit and with it a result close to a
                // half.
                volatile double rr = 0.299 * r, gg = 0.587 * g, bb = 0.114 * b;
                volatile double sum = rr + gg;
                volatile double grey = sum + bb;
                EXPECT_EQ(grey_level(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                     static_cast<std::uint8_t>(b)),
                          static_cast<int>(std::nearbyint(grey)));
            }
        }
    }
}

TEST_F(ControllerTest, Grey8BitRewritesExactlyTheTable) {
    Bytes pixels(16);
    // The pixels get distinct values from 0 to 45, so a moved or rewritten pixel would show.
    for (int i = 0; i < 16; ++i) pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 3);
    const Bytes original = testing::make_8bit_bmp(4, 4, pixels);
    Bytes red = original;
    // Table entries are stored as blue, green, red, reserved. Pure red gives 76 in the first three
    // bytes, and the 9 in the reserved byte must survive.
    red[54] = 0;  // entry 0 = pure red
    red[55] = 0;
    red[56] = 255;
    red[57] = 9;
    const std::string path = open_bytes(red);
    controller.grey_command();

    const Bytes grey = testing::read_bytes(working_copy());
    ASSERT_EQ(grey.size(), red.size());
    EXPECT_EQ((Bytes{grey[54], grey[55], grey[56], grey[57]}), (Bytes{76, 76, 76, 9}));
    for (std::size_t i = 0; i < 256; ++i) {
        const std::size_t at = 54 + 4 * i;
        EXPECT_EQ(grey[at], grey[at + 1]);
        EXPECT_EQ(grey[at], grey[at + 2]);
        // The arguments run from offset 2 down to 0 because grey_level takes red first and the
        // file stores blue first.
        EXPECT_EQ(grey[at], grey_level(red[at + 2], red[at + 1], red[at]));
        EXPECT_EQ(grey[at + 3], red[at + 3]);
    }
    // Headers and pixels untouched, the first pixel byte included.
    EXPECT_TRUE(std::equal(grey.begin(), grey.begin() + 54, red.begin()));
    // The pixels start at 54 + 256 * 4 = 1078.
    EXPECT_TRUE(std::equal(grey.begin() + 1078, grey.end(), red.begin() + 1078));
    EXPECT_EQ(controller.preview().bytes, grey);
    EXPECT_EQ(view.shown.bytes, grey);
    EXPECT_EQ(testing::read_bytes(path), red);  // the opened file is never written
    EXPECT_EQ(view.count("set_listing_text"), 0);
}

TEST_F(ControllerTest, Grey4BitLeavesTheBytesAfterTheTable) {
    BmpFields bmp;
    bmp.width = 8;
    bmp.height = 1;
    bmp.bits = 4;
    bmp.palette = testing::sample_palette(16);
    bmp.pixels = {0x12, 0x34, 0x56, 0x78};
    const Bytes bytes = testing::make_bmp(bmp);
    open_bytes(bytes);
    controller.grey_command();
    const Bytes grey = testing::read_bytes(working_copy());
    // Sixteen entries take 64 bytes, so the table ends at 54 + 64 = 118. A conversion that assumed
    // 256 entries would run into the pixels.
    EXPECT_TRUE(std::equal(grey.begin() + 118, grey.end(), bytes.begin() + 118));
    EXPECT_EQ(grey[117], bytes[117]);  // reserved byte of the last entry
    // The last entry starts at 54 + 15 * 4 = 114 with its blue byte, and its red byte is at 116.
    EXPECT_EQ(grey[114], grey_level(bytes[116], bytes[115], bytes[114]));
}

TEST_F(ControllerTest, GreyFindsShortTablesAndV5Tables) {
    BmpFields bmp;
    bmp.width = 4;
    bmp.height = 1;
    bmp.header_size = 124;
    bmp.clr_used = 2;
    bmp.palette = {{0, 0, 255, 0}, {255, 0, 0, 0}};
    bmp.pixels = {0, 1, 0, 1};
    Bytes bytes = testing::make_bmp(bmp);
    bytes[100] = 0x42;  // something inside the V5 header that must stay
    open_bytes(bytes);
    controller.grey_command();
    const Bytes grey = testing::read_bytes(working_copy());
    // The table starts at 14 + 124 = 138, and its two entries end at 146. Red becomes 76 and blue
    // 29, while the header before and the pixels after stay as they are.
    EXPECT_TRUE(std::equal(grey.begin(), grey.begin() + 138, bytes.begin()));
    EXPECT_EQ((Bytes(grey.begin() + 138, grey.begin() + 146)),
              (Bytes{76, 76, 76, 0, 29, 29, 29, 0}));
    EXPECT_TRUE(std::equal(grey.begin() + 146, grey.end(), bytes.begin() + 146));
}

TEST_F(ControllerTest, GreyTrueColourPixelsKeepPaddingAndFourthByte) {
    // 24-bit, 3 pixels a row: 9 bytes of pixels, 3 of padding.
    BmpFields rgb;
    rgb.width = 3;
    rgb.height = -2;  // top-down: 2 rows
    rgb.bits = 24;
    rgb.pixels = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0xA1, 0xA2, 0xA3,
                  10, 10, 10, 1, 2, 3, 200, 100, 50, 0xB1, 0xB2, 0xB3};
    const Bytes bytes24 = testing::make_bmp(rgb);
    open_bytes(bytes24);
    controller.grey_command();
    Bytes grey = testing::read_bytes(working_copy());
    // Each pixel is stored blue first. For example 1, 2, 3 gives 0.299 * 3 + 0.587 * 2 + 0.114 * 1
    // = 2.185, so all three bytes become 2. The marked padding shows that the conversion moves on
    // by the 12-byte row and not by the 9 pixel bytes.
    EXPECT_EQ(Bytes(grey.begin() + 54, grey.end()),
              (Bytes{76, 76, 76, 150, 150, 150, 29, 29, 29, 0xA1, 0xA2, 0xA3,
                     10, 10, 10, 2, 2, 2, grey_level(50, 100, 200), grey_level(50, 100, 200),
                     grey_level(50, 100, 200), 0xB1, 0xB2, 0xB3}));

    BmpFields rgba;
    rgba.width = 2;
    rgba.height = 1;
    rgba.bits = 32;
    rgba.pixels = {0, 0, 255, 0x77, 1, 1, 1, 0x88};
    open_bytes(testing::make_bmp(rgba));
    controller.grey_command();
    grey = testing::read_bytes(working_copy());
    EXPECT_EQ(Bytes(grey.begin() + 54, grey.end()), (Bytes{76, 76, 76, 0x77, 1, 1, 1, 0x88}));
}

TEST_F(ControllerTest, GreyRefusesWhatItCannotTurnGrey) {
    struct Case {
        const char* name;
        std::int16_t bits;
        std::int32_t compression;
        std::size_t cut_to;  // 0: whole file
    };
    // Two rows of two 24-bit pixels take 16 bytes from offset 54, so a cut to 60 leaves 6 of them.
    // A cut to 300 falls inside the 8-bit table, which would end at 1078.
    for (const Case& c : {Case{"16-bit", 16, 0, 0}, Case{"bit fields", 32, 3, 0},
                          Case{"compressed 24-bit", 24, 1, 0}, Case{"24-bit cut short", 24, 0, 60},
                          Case{"8-bit table cut short", 8, 0, 300}, Case{"bit count 0", 0, 0, 0}}) {
        BmpFields bmp;
        bmp.width = 2;
        bmp.height = 2;
        bmp.bits = c.bits;
        bmp.compression = c.compression;
        if (c.bits == 8) bmp.palette = testing::sample_palette(256);
        bmp.pixels = Bytes(16, 0x40);
        Bytes bytes = testing::make_bmp(bmp);
        if (c.cut_to) bytes.resize(c.cut_to);
        open_bytes(bytes);
        // Removing any working copy first makes the later check meaningful: a file found there
        // could only come from the grey command.
        std::filesystem::remove(working_copy());
        controller.grey_command();
        EXPECT_EQ(view.ops(), (std::vector<std::string>{"beep", "show_message"})) << c.name;
        EXPECT_EQ(view.messages(), std::vector<std::string>{"この画像はモノクロに変換できません。"});
        EXPECT_FALSE(std::filesystem::exists(working_copy())) << c.name;
        // A refusal must leave the picture on screen as it was opened.
        EXPECT_EQ(controller.preview().bytes, bytes) << c.name;
    }
}

TEST_F(ControllerTest, GreyNeedsAPicture) {
    // No file has been opened yet at this point. The second half reaches the same message by
    // another path, where a picture was shown and then blanked.
    controller.grey_command();
    EXPECT_EQ(view.messages(), std::vector<std::string>{"ファイルを選択してください。"});
    EXPECT_TRUE(view.calls.back().critical);

    open_bytes(testing::make_8bit_bmp(4, 1, Bytes(4, 0)));
    controller.open_file();  // cancelled: the preview is blank
    view.clear_calls();
    controller.grey_command();
    EXPECT_EQ(view.messages(), std::vector<std::string>{"ファイルを選択してください。"});
    EXPECT_FALSE(std::filesystem::exists(working_copy()));
}

}  // namespace
}  // namespace pelscan
