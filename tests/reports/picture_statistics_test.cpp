/*
 * Builds small bitmaps in memory with known pixel bytes and checks what picture_statistics reports
 * for them: counts per index, undefined pixels, indices past the colour table and unused entries.
 * The cases go through make_bmp, so sizes and offsets in the headers are consistent and only the
 * pixels, palette and compression vary. The last test reads real files from PELSCAN_BMPSUITE_DIR
 * instead and compares the counts with those of count_index_frequency.
 */
#include "reports/picture_statistics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "bitmap/format/bitmap_header_info.hpp"
#include "bitmap/format/pixel_index_view.hpp"
#include "reports/index_frequency.hpp"
#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;

// Turns sparse pairs into the full vector that the statistics return: one slot for each index the
// bit count allows, zero where no pair names it. With 2 bits that is 4 slots. An index must be
// below 1 << bits, and a repeated index keeps its last count instead of adding up.
std::vector<std::int64_t> counts_of(std::initializer_list<std::pair<int, std::int64_t>> pairs,
                                    int bits) {
    std::vector<std::int64_t> counts(std::size_t{1} << bits, 0);
    for (const auto& [index, count] : pairs) counts[static_cast<std::size_t>(index)] = count;
    return counts;
}

TEST(PictureStatistics, IndicesOfEveryPackingWithoutThePadding) {
    struct Case {
        const char* name;
        std::int16_t bits;
        std::int32_t width;
        std::int32_t height;
        Bytes pixels;  // as stored, padding bytes all ones
        std::vector<std::int64_t> counts;
    };
    // The padding is all ones, so reading it as pixels would raise the count of the highest index.
    // In the 1-bit case a row is 11 bits: F0 3F gives 1111 0000 001, five ones and six zeros, and
    // 00 1F gives eleven zeros. The last five bits of each second byte are padding already.
    const Case cases[] = {
        {"1-bit, 11 wide",
         1,
         11,
         2,
         {0xF0, 0x3F, 0xFF, 0xFF, 0x00, 0x1F, 0xFF, 0xFF},
         counts_of({{0, 6 + 11}, {1, 5}}, 1)},
        {"2-bit, 5 wide",
         2,
         5,
         1,
         {0x1B, 0xFF, 0xFF, 0xFF},
         counts_of({{0, 1}, {1, 1}, {2, 1}, {3, 2}}, 2)},
        {"4-bit, 3 wide",
         4,
         3,
         2,
         {0x12, 0x3F, 0xFF, 0xFF, 0xEE, 0xEF, 0xFF, 0xFF},
         counts_of({{1, 1}, {2, 1}, {3, 1}, {14, 3}}, 4)},
        {"8-bit, 3 wide, top-down",
         8,
         3,
         -2,
         {7, 7, 0, 0xFF, 255, 1, 7, 0xFF},
         counts_of({{0, 1}, {1, 1}, {7, 3}, {255, 1}}, 8)},
    };
    for (const Case& c : cases) {
        BmpFields bmp;
        bmp.bits = c.bits;
        bmp.width = c.width;
        bmp.height = c.height;
        // A full table, 1 << bits entries, leaves no index that could be out of range.
        bmp.palette = testing::sample_palette(1 << c.bits);
        bmp.pixels = c.pixels;
        const PictureStatistics stats = picture_statistics(make_bmp(bmp));
        ASSERT_TRUE(stats.report.decoded) << c.name;
        EXPECT_EQ(stats.kind, PictureKind::indexed) << c.name;
        EXPECT_EQ(stats.counts, c.counts) << c.name;
        // The height is -2 in the top-down case, and the pixel count must not take over its sign.
        EXPECT_EQ(stats.pixels, c.width * std::abs(c.height)) << c.name;
        EXPECT_EQ(stats.undefined, 0) << c.name;
        EXPECT_EQ(stats.out_of_range, 0) << c.name;
    }
}

TEST(PictureStatistics, IndicesPastTheTableAndUnusedEntries) {
    BmpFields bmp;
    bmp.width = 6;
    bmp.height = 1;
    bmp.clr_used = 4;
    bmp.palette = testing::sample_palette(4);
    // Of the six indices, 4 and 200 lie past the four table entries. They are still counted in
    // their own slots and add 2 to out_of_range. The two 0xEE bytes are padding.
    bmp.pixels = {0, 3, 3, 4, 200, 0, 0xEE, 0xEE};
    const PictureStatistics stats = picture_statistics(make_bmp(bmp));
    ASSERT_TRUE(stats.report.decoded);
    EXPECT_EQ(stats.counts, counts_of({{0, 2}, {3, 2}, {4, 1}, {200, 1}}, 8));
    EXPECT_EQ(stats.out_of_range, 2);
    // Only entries inside the table can be unused, so 1 and 2 are listed and 5 to 255 are not.
    EXPECT_EQ(stats.unused, (std::vector<int>{1, 2}));
}

TEST(PictureStatistics, RunLengthSkipsAndCutFilesLeavePixelsUndefined) {
    struct Case {
        const char* name;
        std::int16_t bits;
        std::int32_t compression;
        std::int32_t width;
        std::int32_t height;
        Bytes pixels;
        std::vector<std::int64_t> counts;
        std::int64_t undefined;
    };
    // In the first case 2 5 writes two pixels, 0 2 1 0 moves one to the right, 1 6 writes one, and
    // 0 0 and 0 1 end the row and the picture. Three of 8 pixels are set, so 5 are undefined: the
    // skipped one and the whole top row. In RLE4 the two halves of 0x12 alternate over five
    // pixels: 1 2 1 2 1.
    const Case cases[] = {
        // Bottom row: 5 5, skip one, 6, end of line; then the end of the picture.
        {"RLE8 with a skip",
         8,
         1,
         4,
         2,
         {2, 5, 0, 2, 1, 0, 1, 6, 0, 0, 0, 1},
         counts_of({{5, 2}, {6, 1}}, 8),
         5},
        {"RLE4", 4, 2, 5, 1, {5, 0x12, 0, 1}, counts_of({{1, 3}, {2, 2}}, 4), 0},
        // Uncompressed, the file ending after the first stored row and one pixel.
        {"cut 8-bit file",
         8,
         0,
         3,
         2,
         {1, 2, 3, 0xEE, 4},
         counts_of({{1, 1}, {2, 1}, {3, 1}, {4, 1}}, 8),
         2},
    };
    for (const Case& c : cases) {
        BmpFields bmp;
        bmp.bits = c.bits;
        bmp.compression = c.compression;
        bmp.width = c.width;
        bmp.height = c.height;
        bmp.palette = testing::sample_palette(1 << c.bits);
        bmp.pixels = c.pixels;
        const PictureStatistics stats = picture_statistics(make_bmp(bmp));
        ASSERT_TRUE(stats.report.decoded) << c.name;
        EXPECT_EQ(stats.counts, c.counts) << c.name;
        EXPECT_EQ(stats.undefined, c.undefined) << c.name;
        EXPECT_EQ(stats.undefined, stats.report.undefined_pixels) << c.name;
        // The 64-bit start value makes accumulate add in 64 bits. The sum checks that a pixel is
        // either counted or undefined, with none lost and none in both.
        const std::int64_t counted =
            std::accumulate(stats.counts.begin(), stats.counts.end(), std::int64_t{0});
        EXPECT_EQ(counted + stats.undefined, stats.pixels) << c.name;
    }
}

TEST(PictureStatistics, DirectColourAndPicturesWithoutPixels) {
    BmpFields rgb;
    rgb.bits = 24;
    rgb.width = 2;
    rgb.height = 1;
    rgb.pixels = {1, 2, 3, 1, 2, 3, 0, 0};
    PictureStatistics stats = picture_statistics(make_bmp(rgb));
    ASSERT_TRUE(stats.report.decoded);
    EXPECT_EQ(stats.kind, PictureKind::direct);
    EXPECT_EQ(stats.direct.distinct, 1);
    // The stored bytes are blue, green, red, so 1 2 3 becomes 0x030201. The row takes 6 bytes and
    // two of padding, which must not show up as a further colour.
    EXPECT_EQ(stats.direct.top, (std::vector<ColourCount>{{0x030201, 2}}));

    // A file with nothing but its signature must come back as not decoded.
    EXPECT_FALSE(picture_statistics(Bytes{'B', 'M'}).report.decoded);
}

// Every uncompressed 8-bit picture of the public collection that 頻度 can count
// gets the same counts from the statistics.
TEST(PictureStatistics, AgreeWithTheFrequencyCountOnThePublicImages) {
    std::vector<std::string> compared;
    for (const char* folder : {"g", "q", "b", "x"}) {
        // With an error code the iterator does not throw for a folder it cannot open but starts at
        // its end, so the loop is skipped. The check on g/pal8.bmp after the loops is what notices
        // a missing collection.
        std::error_code ignored;
        const std::filesystem::path dir = std::filesystem::path(PELSCAN_BMPSUITE_DIR) / folder;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
            const Bytes bytes = testing::read_bytes(entry.path().string());
            const BmpLayout layout = read_bmp_layout(bytes);
            const BitmapHeaderInfo header = read_bitmap_header(layout);
            if (layout.bit_count != 8 || layout.compression != 0 || header.biBitCount() != 8)
                continue;
            const std::optional<PixelRows> rows = index_pixel_rows(layout);
            if (!rows) continue;  // 頻度 refuses it
            const IndexCounts frequency =
                count_index_frequency(view_pixel_rows(bytes, *rows), nullptr);
            const PictureStatistics stats = picture_statistics(bytes);
            SCOPED_TRACE(entry.path().string());
            ASSERT_TRUE(stats.report.decoded);
            // Comparing whole vectors checks the length too: the statistics must have as many
            // slots as IndexCounts.
            EXPECT_EQ(stats.counts, std::vector<std::int64_t>(frequency.begin(), frequency.end()));
            compared.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    // Without a file known to be there, the test would pass after comparing nothing.
    EXPECT_NE(std::find(compared.begin(), compared.end(), "g/pal8.bmp"), compared.end())
        << "the collection was not found under " << PELSCAN_BMPSUITE_DIR;
}

}  // namespace
}  // namespace pelscan
