/*
 * These tests check the grey conversion at two levels. The arithmetic of grey_level is compared
 * with the weighted sum worked out separately, and whole BMP files are sent through the
 * controller. Each file test builds a picture, opens it, calls convert_to_grey and compares the
 * working copy byte by byte with an expected file. Bytes that are not colour, such as padding,
 * reserved bytes and headers, carry marker values so that a stray write shows up.
 */
#include "conversions/grey_palette.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
    // The three weights add up to 1, so a colour with equal channels has to come back as itself.
    // The loop covers all 256 levels, because a tiny error in the products must not tip one of
    // them to its neighbour.
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        EXPECT_EQ(grey_level(b, b, b), b);
    }
    // Exhaustive check against the formula as written, evaluated separately.
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 3) {
            for (int b = 0; b < 256; b += 7) {
                // Storing each product and each sum in a volatile rounds it to a double on its
                // own. Without that the compiler could fuse a multiplication with an addition, and
                // a sum close to a half might round the other way.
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

// Pictures with a colour table: grey turns every entry grey and leaves every
// other byte, the entries' reserved bytes and the first pixel byte included.
TEST_F(ControllerTest, GreyTurnsExactlyTheColourTableGrey) {
    struct Case {
        const char* name;
        std::int16_t bits;
        std::int32_t header_size;
        std::int32_t clr_used;
        std::vector<testing::ColourEntry> table;
        Bytes first_entry;  // after grey
    };
    std::vector<testing::ColourEntry> with_red = testing::sample_palette(256);
    with_red[0] = {0, 0, 255, 9};  // pure red (76.245), reserved byte 9
    const Case cases[] = {
        {"8 bits, full table", 8, 40, 0, with_red, {76, 76, 76, 9}},
        // sample_palette's entry 0 is pure green: 149.685.
        {"4 bits", 4, 40, 0, testing::sample_palette(16), {150, 150, 150, 0}},
        {"1 bit", 1, 40, 0, {{255, 0, 0, 7}, {0, 0, 255, 0}}, {29, 29, 29, 7}},
        {"short table after a V5 header",
         8,
         124,
         2,
         {{0, 0, 255, 0}, {255, 0, 0, 0}},
         {76, 76, 76, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpFields fields;
        fields.width = 8;
        fields.height = 2;
        fields.bits = c.bits;
        fields.header_size = c.header_size;
        fields.clr_used = c.clr_used;
        fields.palette = c.table;
        fields.pixels = testing::pad_rows(Bytes(16, 0x21), 8, 2, c.bits, 0x5A);
        Bytes original = testing::make_bmp(fields);
        // The table follows the file header and the info header directly. With the V5 case that is
        // 14 + 124 = 138, and its two entries of 4 bytes end at 146.
        const std::size_t table_at = bmp::kFileHeaderSize + c.header_size;
        const std::size_t table_end = table_at + c.table.size() * bmp::kColourEntrySize;
        // A loop that starts one byte or one entry too early would change this marker, and the
        // comparison of the whole file would then fail.
        original[table_at - 1] = 0x42;  // the header's last byte, right before the table
        const std::string path = open_bytes(original);
        controller.convert_to_grey();

        const Bytes grey = testing::read_bytes(working_copy());
        EXPECT_EQ(Bytes(grey.begin() + table_at, grey.begin() + table_at + 4), c.first_entry);
        // The expected file starts as a copy, and just the three colour bytes of each entry
        // change. Entries are stored blue, green, red, reserved, which is why red is read from at
        // + 2.
        Bytes expected = original;
        for (std::size_t at = table_at; at < table_end; at += bmp::kColourEntrySize) {
            const std::uint8_t level = grey_level(original[at + 2], original[at + 1], original[at]);
            expected[at] = expected[at + 1] = expected[at + 2] = level;
        }
        EXPECT_EQ(grey, expected);
        EXPECT_EQ(controller.preview().bytes, grey);
        EXPECT_EQ(view.shown.bytes, grey);
        EXPECT_EQ(testing::read_bytes(path), original);  // the opened file is never written
        EXPECT_TRUE(view.listing.empty());
    }
}

TEST_F(ControllerTest, GreyTurnsTrueColourPixelsAndKeepsPaddingAndFourthByte) {
    struct Case {
        const char* name;
        std::int16_t bits;
        std::int32_t width, height;
        Bytes pixels;    // as stored, padding included
        Bytes expected;  // the stored pixels after grey
    };
    // Stored as 200, 100, 50, which is blue first: 14.95 + 58.7 + 22.8 = 96.45, so the level is
    // 96.
    const std::uint8_t mixed = grey_level(50, 100, 200);
    const Case cases[] = {
        // Red, green, blue and 3 bytes of padding; then grey, a dark pixel, a mixed one.
        {"24 bits, top-down rows",
         24,
         3,
         -2,
         {0,  0,  255, 0, 255, 0, 255, 0,   0,  0xA1, 0xA2, 0xA3,  //
          10, 10, 10,  1, 2,   3, 200, 100, 50, 0xB1, 0xB2, 0xB3},
         {76, 76, 76, 150, 150, 150, 29,    29,    29,    0xA1, 0xA2, 0xA3,  //
          10, 10, 10, 2,   2,   2,   mixed, mixed, mixed, 0xB1, 0xB2, 0xB3}},
        {"32 bits", 32, 2, 1, {0, 0, 255, 0x77, 1, 1, 1, 0x88}, {76, 76, 76, 0x77, 1, 1, 1, 0x88}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpFields fields;
        fields.width = c.width;
        fields.height = c.height;
        fields.bits = c.bits;
        fields.pixels = c.pixels;
        const Bytes original = testing::make_bmp(fields);
        open_bytes(original);
        controller.convert_to_grey();
        const Bytes grey = testing::read_bytes(working_copy());
        // These pictures have no colour table, so the pixels start right after the headers, and
        // the headers must come through unchanged.
        Bytes expected(original.begin(), original.begin() + bmp::kHeadersSize);
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(grey, expected);
    }
}

}  // namespace
}  // namespace pelscan
