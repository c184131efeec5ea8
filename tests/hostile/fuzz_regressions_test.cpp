// Inputs the fuzz targets found wrong answers for (the files themselves are in
// fuzz/regressions/ and are replayed through the targets by the test script).
#include <gtest/gtest.h>

#include <array>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/decode_outcome_text.hpp"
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

// bfOffBits two bytes past the header (or past two colours) leaves no room for
// another colour: the codes are still read from there, and the index they give
// lies past the table.
TEST(FuzzRegressions, RunLengthPictureWithoutRoomForATable) {
    for (const int entries : {0, 2}) {
        SCOPED_TRACE(entries);
        const DecodedImage image = decode_bmp(rle_picture(entries, 2));
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        EXPECT_EQ(image.layout.table_entries, entries);
        EXPECT_EQ(image.undefined_pixels, 0);
        EXPECT_EQ(image.out_of_range_pixels, 64 * 32);
        EXPECT_EQ(image.indices[0], 5);
        const std::array<std::uint8_t, 4> first = image.colour(0);
        EXPECT_EQ(first[3], 255);
        EXPECT_EQ(first[0] + first[1] + first[2], 0);
    }
}

}  // namespace
}  // namespace pelscan::testing
