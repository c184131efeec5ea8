/*
 * Checks the matrix that holds the pixels of an uncompressed 8-bit bitmap without their row
 * padding. index_pixel_rows first decides whether the header and file size describe readable rows,
 * and its result is then needed for creating, reading and writing a matrix. Row 0 is the first row
 * stored in the file, whatever the sign of the height. Writing puts back pixels only, so reading
 * and then writing must give the same file.
 */
#include "bitmap/pixel_index_matrix.hpp"

#include <gtest/gtest.h>

#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using testing::Bytes;

std::optional<PixelRows> rows_of(const Bytes& bytes) {
    return index_pixel_rows(parse_bitmap_header(bytes).info, bytes.size());
}

TEST(PixelIndexMatrix, FourByTwoFillsRowZeroFirst) {
    const Bytes bytes = testing::make_8bit_bmp(4, 2, Bytes{0, 1, 2, 3, 4, 5, 6, 7});
    const auto rows = rows_of(bytes);
    ASSERT_TRUE(rows);
    const PixelIndexMatrix m = read_pixel_matrix(bytes, *rows);
    EXPECT_EQ(m.at(0, 0), 0);
    EXPECT_EQ(m.at(3, 0), 3);
    // The column comes first and the row second. Index 4 is the first pixel of the second stored
    // row.
    EXPECT_EQ(m.at(0, 1), 4);
    EXPECT_EQ(m.at(3, 1), 7);
}

TEST(PixelIndexMatrix, PaddingIsNeitherReadNorWritten) {
    // 3 x 2: each stored row is 3 pixels and one padding byte (0xEE).
    Bytes bytes = testing::make_8bit_bmp(3, 2, Bytes{10, 11, 12, 20, 21, 22}, 0xEE);
    const auto rows = rows_of(bytes);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->stride, 4);
    const PixelIndexMatrix m = read_pixel_matrix(bytes, *rows);
    EXPECT_EQ(m.at(0, 1), 20);  // first pixel of the second stored row
    EXPECT_EQ(m.at(2, 1), 22);
    EXPECT_EQ(m.indices, (Bytes{10, 11, 12, 20, 21, 22}));

    PixelIndexMatrix other = make_pixel_matrix(*rows);
    EXPECT_EQ(other.indices, Bytes(6, 0));
    other.at(2, 0) = 99;
    write_pixel_matrix(bytes, *rows, other);
    // The last 8 bytes are the two stored rows. The new matrix is all zero except column 2 of row
    // 0, so the 99 lands just before the first padding byte and both 0xEE bytes survive.
    EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), (Bytes{0, 0, 99, 0xEE, 0, 0, 0, 0xEE}));
}

TEST(PixelIndexMatrix, WriteAfterReadLeavesTheFileUnchanged) {
    Bytes indices(7 * 5);
    // Rows of 7 are padded to 8, so the comparison also covers one padding byte per row. The
    // largest value is 34 * 7 = 238, which fits a byte.
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i * 7);
    const Bytes original = testing::make_8bit_bmp(7, 5, indices);
    Bytes bytes = original;
    const auto rows = rows_of(bytes);
    ASSERT_TRUE(rows);
    write_pixel_matrix(bytes, *rows, read_pixel_matrix(bytes, *rows));
    EXPECT_EQ(bytes, original);
}

TEST(PixelIndexMatrix, TopDownFilesKeepFileOrder) {
    const Bytes bytes = testing::make_8bit_bmp(4, -2, Bytes{0, 1, 2, 3, 4, 5, 6, 7});
    const auto rows = rows_of(bytes);
    ASSERT_TRUE(rows);
    // The negative height becomes a positive row count, and the rows are not turned over.
    EXPECT_EQ(rows->rows, 2);
    EXPECT_EQ(read_pixel_matrix(bytes, *rows).at(0, 1), 4);
}

TEST(PixelIndexMatrix, PicturesTheMatrixCannotDescribe) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        std::int16_t bits;
        std::int32_t compression;
        std::optional<std::int32_t> off_bits;
        std::size_t cut;
    };
    // The whole file is 1078 + 8 = 1086 bytes, so a cut to 1085 lacks one pixel. The extreme sizes
    // must be refused without overflow: rounding 0x7FFFFFFF up to a multiple of 4 does not fit 32
    // bits, 100000 * 100000 is 10000000000 bytes, and INT32_MIN has no positive 32-bit
    // counterpart. An empty off_bits leaves the offset to the writer.
    for (const Case& c : {Case{"width 0", 0, 2, 8, 0, {}, 0},
                          Case{"negative width", -4, 2, 8, 0, {}, 0},
                          Case{"height 0", 4, 0, 8, 0, {}, 0},
                          Case{"RLE", 4, 2, 8, 1, {}, 0},
                          Case{"not 8 bits", 4, 2, 4, 0, {}, 0},
                          Case{"pixels cut short", 4, 2, 8, 0, {}, 1085},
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
        bmp.pixels = Bytes(8, 1);
        bmp.off_bits = c.off_bits;
        Bytes bytes = testing::make_bmp(bmp);
        if (c.cut) bytes.resize(c.cut);
        EXPECT_FALSE(rows_of(bytes)) << c.name;
    }
}

TEST(PixelIndexMatrix, RowProgressText) {
    // The second number is the last row and not the row count, so 480 rows end at 479 and a single
    // row shows 0 of 0.
    EXPECT_EQ(row_progress_text(0, 480), " 0/ 479");
    EXPECT_EQ(row_progress_text(479, 480), " 479/ 479");
    EXPECT_EQ(row_progress_text(0, 1), " 0/ 0");
}

}  // namespace
}  // namespace pelscan
