/*
 * Checks the expansion of run-length coded bitmaps, 8-bit and 4-bit, into plain 8-bit ones.
 * rle_bmp wraps a code stream in a file, expand_rle_bitmap decodes it, and rows_of parses the
 * result and strips the padding for comparison. Pixels that the codes never reach are 0. A damaged
 * or short code stream still gives a picture, while an unusable header, table, offset or size
 * gives no result.
 */
#include "bitmap/rle_expansion.hpp"

#include <gtest/gtest.h>

#include "bitmap/bitmap_header.hpp"
#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;

// The limit is far below the size of the 100000 x 100000 case and far above the small pictures.
constexpr std::uint64_t kLimit = 1 << 20;

Bytes rle_bmp(std::int32_t width, std::int32_t height, std::int16_t bits, const Bytes& codes) {
    BmpFields bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bits = bits;
    // Compression 1 is the 8-bit run-length form and 2 the 4-bit form.
    bmp.compression = bits == 8 ? 1 : 2;
    bmp.palette = testing::sample_palette(1 << bits);
    bmp.pixels = codes;
    return testing::make_bmp(bmp);
}

// The expanded rows, each `width` pixels (the stride padding dropped).
Bytes rows_of(const Bytes& expanded) {
    const BitmapHeaderInfo header = parse_bitmap_header(expanded).info;
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biCompression, 0);
    // Integer division rounds the width up to a multiple of 4, so a width of 6 gives (6 + 3) / 4 *
    // 4 = 8.
    const std::int64_t stride = (header.biWidth + 3) / 4 * 4;
    Bytes rows;
    for (std::int64_t y = 0; y < header.biHeight; ++y) {
        const auto* row = expanded.data() + header.bfOffBits + y * stride;
        rows.insert(rows.end(), row, row + header.biWidth);
    }
    // The file must end exactly with the last row, with nothing missing or left over.
    EXPECT_EQ(static_cast<std::size_t>(header.bfOffBits + stride * header.biHeight), expanded.size());
    return rows;
}

TEST(RleExpansion, EightBitCodes) {
    struct Case {
        const char* name;
        Bytes codes;
        Bytes rows;  // 4 x 3
    };
    for (const Case& c : {
             // A pair is a count and a value. After a zero count, 0 ends the line, 1 ends the
             // picture, 2 jumps by the next two bytes, and 3 or more copies that many pixels,
             // padded to an even length. In the jump case the 6 leaves the position at column 1,
             // and moving by 2 and 1 puts the 8 in column 3 of row 1. The 9-pixel run keeps 4
             // pixels, and the rest do not wrap into the next row.
             Case{"runs and line ends", {3, 7, 0, 0, 4, 9, 0, 0, 1, 5, 0, 1},
                  {7, 7, 7, 0, 9, 9, 9, 9, 5, 0, 0, 0}},
             Case{"absolute run padded to a word", {0, 3, 1, 2, 3, 0xFF, 1, 4, 0, 1},
                  {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
             Case{"jump", {1, 6, 0, 2, 2, 1, 1, 8, 0, 1}, {6, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0}},
             Case{"stream cut short", {2, 5}, {5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
             Case{"cut inside an absolute run", {0, 5, 1, 2}, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
             Case{"runs past the right edge are dropped", {9, 3, 0, 0, 1, 4, 0, 1},
                  {3, 3, 3, 3, 4, 0, 0, 0, 0, 0, 0, 0}},
             Case{"jump past the end", {0, 2, 0, 200, 1, 1}, Bytes(12, 0)},
         }) {
        const auto expanded = expand_rle_bitmap(rle_bmp(4, 3, 8, c.codes), kLimit);
        ASSERT_TRUE(expanded) << c.name;
        EXPECT_EQ(rows_of(*expanded), c.rows) << c.name;
    }
}

TEST(RleExpansion, FourBitCodesBecomeEightBitIndices) {
    // A run of 5 alternating nibbles 1, 2; an absolute run of 3 nibbles 3, 4, 5 padded.
    const Bytes codes = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};
    const auto expanded = expand_rle_bitmap(rle_bmp(6, 2, 4, codes), kLimit);
    ASSERT_TRUE(expanded);
    // The high nibble comes first, so 5 and 0x12 give 1, 2, 1, 2, 1. The last nibble of 0x50 is
    // only filler for the odd count of 3.
    EXPECT_EQ(rows_of(*expanded), (Bytes{1, 2, 1, 2, 1, 0, 3, 4, 5, 0, 0, 0}));
    // The 16-entry table is kept as it was.
    const BitmapHeaderInfo header = parse_bitmap_header(*expanded).info;
    // At 8 bits a count of 0 would mean 256 entries, so the header has to state 16.
    EXPECT_EQ(header.biClrUsed, 16);
    EXPECT_EQ(header.bfOffBits, 54 + 64);
}

TEST(RleExpansion, RefusesWhatItCannotExpand) {
    Bytes uncompressed = testing::make_8bit_bmp(4, 1, Bytes(4, 1));
    EXPECT_FALSE(expand_rle_bitmap(uncompressed, kLimit));
    EXPECT_FALSE(expand_rle_bitmap(rle_bmp(4, -3, 8, {0, 1}), kLimit));  // top-down
    EXPECT_FALSE(expand_rle_bitmap(rle_bmp(0, 3, 8, {0, 1}), kLimit));
    EXPECT_FALSE(expand_rle_bitmap(rle_bmp(100000, 100000, 8, {0, 1}), kLimit));
    Bytes cut_table = rle_bmp(4, 3, 8, {0, 1});
    // The 256-entry table runs from 54 to 1078, so 200 bytes end inside it.
    cut_table.resize(200);
    EXPECT_FALSE(expand_rle_bitmap(cut_table, kLimit));
    Bytes bad_offset = rle_bmp(4, 3, 8, {0, 1});
    // Bytes 10 to 13 hold bfOffBits, which now points far past the end of the file.
    testing::put_i32(bad_offset, 10, 0x7FFFFFFF);
    EXPECT_FALSE(expand_rle_bitmap(bad_offset, kLimit));
}

}  // namespace
}  // namespace pelscan
