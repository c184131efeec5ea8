// Inputs the fuzz targets found wrong answers for (the files themselves are in
// fuzz/regressions/ and are replayed through the targets by the test script).
#include <gtest/gtest.h>

#include "bitmap/bitmap_header.hpp"
#include "bitmap/rle_expansion.hpp"
#include "support/bmp_writer.hpp"

namespace pelscan::testing {
namespace {

// An 8-bit run-length picture, 64 x 32, whose pixels start `gap` bytes after the
// information header, with `entries` colours in between.
Bytes rle_picture(int entries, std::int32_t gap) {
    BmpFields bmp;
    bmp.width = 64;
    bmp.height = 32;
    bmp.compression = static_cast<std::int32_t>(pelscan::bmp::Compression::rle8);
    bmp.palette = sample_palette(entries);
    bmp.gap = gap;
    for (int y = 0; y < 32; ++y) bmp.pixels.insert(bmp.pixels.end(), {64, 5, 0, 0});
    bmp.pixels.insert(bmp.pixels.end(), {0, 1});
    return make_bmp(bmp);
}

// bfOffBits two bytes past the header leaves no room for a colour: the expanded
// picture's header (biClrUsed 0: a full table) would make its pixels the colours.
TEST(FuzzRegressions, RunLengthPictureWithoutRoomForATableIsNotExpanded) {
    EXPECT_FALSE(expand_rle_bitmap(rle_picture(0, 2), std::uint64_t{1} << 20));

    const auto expanded = expand_rle_bitmap(rle_picture(2, 2), std::uint64_t{1} << 20);
    ASSERT_TRUE(expanded);
    const BitmapHeaderInfo header = parse_bitmap_header(*expanded).info;
    EXPECT_EQ(header.biClrUsed, 2);
    EXPECT_EQ(header.bfOffBits, bmp::kHeadersSize + 2 * bmp::kColourEntrySize);
    EXPECT_EQ((*expanded)[static_cast<std::size_t>(header.bfOffBits)], 5);
}

}  // namespace
}  // namespace pelscan::testing
