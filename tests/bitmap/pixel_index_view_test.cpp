/*
 * Checks how 8-bit pixel rows are found and read in two steps. index_pixel_rows turns a parsed
 * layout into row geometry or refuses it, and view_pixel_rows joins that geometry to the same
 * file's bytes. Accepted pictures are read back pixel by pixel in file order, refused ones must
 * give an empty optional. The progress text is tested by itself, without a bitmap.
 */
#include "bitmap/format/pixel_index_view.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using testing::Bytes;

std::optional<PixelRows> rows_of(const Bytes& bytes) {
    return index_pixel_rows(read_bmp_layout(bytes));
}

// The rows in file order, each without its padding.
std::vector<Bytes> rows_seen(const PixelIndexView& view) {
    // The loops use the view's own width and height, so wrong dimensions show up as a difference
    // too.
    std::vector<Bytes> rows;
    for (std::int64_t y = 0; y < view.height; ++y) {
        Bytes row;
        for (std::int64_t x = 0; x < view.width; ++x) row.push_back(view.at(x, y));
        rows.push_back(row);
    }
    return rows;
}

TEST(PixelIndexMatrix, RowsInFileOrderWithoutPadding) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        Bytes indices;
        // The width rounded up to a multiple of 4: 3 gives 4, 5 gives 8.
        std::int64_t stride;
        std::vector<Bytes> rows;
    };
    const Case cases[] = {
        {"4 x 2", 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}, 4, {{0, 1, 2, 3}, {4, 5, 6, 7}}},
        // Each stored row is 3 pixels and one padding byte (0xEE).
        {"3 x 2, padded", 3, 2, {10, 11, 12, 20, 21, 22}, 4, {{10, 11, 12}, {20, 21, 22}}},
        {"4 x 2, top-down", 4, -2, {0, 1, 2, 3, 4, 5, 6, 7}, 4, {{0, 1, 2, 3}, {4, 5, 6, 7}}},
        {"5 x 1", 5, 1, {9, 8, 7, 6, 5}, 8, {{9, 8, 7, 6, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0xEE is in none of the index lists, so a padding byte read as a pixel cannot pass
        // unnoticed.
        const Bytes bytes = testing::make_8bit_bmp(c.width, c.height, c.indices, 0xEE);
        const auto rows = rows_of(bytes);
        // Must stop here when empty, since the optional is dereferenced below.
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->stride, c.stride);
        EXPECT_EQ(rows_seen(view_pixel_rows(bytes, *rows)), c.rows);
    }
}

TEST(PixelIndexMatrix, PicturesTheMatrixCannotDescribe) {
    constexpr auto kRle8 = static_cast<std::int32_t>(bmp::Compression::rle8);
    struct Case {
        const char* name;
        std::int32_t width, height;
        std::int16_t bits;
        std::int32_t compression;
        std::optional<std::int32_t> off_bits;
        // The file's length after cutting; 0 leaves it whole.
        std::size_t cut;
    };
    // The large sizes aim at arithmetic: 0x7FFFFFFF rounded up to a multiple of 4 leaves the
    // 32-bit range, 100000 x 100000 is 10^10 bytes, and INT32_MIN has no positive counterpart in
    // 32 bits.
    for (const Case& c :
         {Case{"width 0", 0, 2, 8, 0, {}, 0}, Case{"negative width", -4, 2, 8, 0, {}, 0},
          Case{"height 0", 4, 0, 8, 0, {}, 0}, Case{"RLE", 4, 2, 8, kRle8, {}, 0},
          Case{"not 8 bits", 4, 2, 4, 0, {}, 0}, Case{"pixels cut short", 4, 2, 8, 0, {}, 1085},
          Case{"huge width", 0x7FFFFFFF, 2, 8, 0, {}, 0},
          Case{"100000 x 100000", 100000, 100000, 8, 0, {}, 0},
          Case{"INT_MIN height", 4, INT32_MIN, 8, 0, {}, 0},
          Case{"offset inside the headers", 4, 2, 8, 0, 20, 0},
          Case{"negative offset", 4, 2, 8, 0, -8, 0},
          Case{"offset past the end", 4, 2, 8, 0, 0x7FFFFFFF, 0}}) {
        testing::BmpFields bmp;
        bmp.width = c.width;
        bmp.height = c.height;
        bmp.bits = c.bits;
        bmp.compression = c.compression;
        bmp.palette = testing::sample_palette(256);
        // Exactly enough for 4 x 2 at 8 bits.
        bmp.pixels = Bytes(8, 1);
        bmp.off_bits = c.off_bits;
        Bytes bytes = testing::make_bmp(bmp);
        if (c.cut) bytes.resize(c.cut);
        EXPECT_FALSE(rows_of(bytes)) << c.name;
    }
}

// The second number is the last row's index, the count less one: 480 rows give 479, and a single
// row gives 0.
TEST(PixelIndexMatrix, RowProgressText) {
    EXPECT_EQ(row_progress_text(0, 480), " 0/ 479");
    EXPECT_EQ(row_progress_text(479, 480), " 479/ 479");
    EXPECT_EQ(row_progress_text(0, 1), " 0/ 0");
}

}  // namespace
}  // namespace pelscan
