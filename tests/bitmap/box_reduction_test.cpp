// Pictures reduced to a box while they are decoded.
#include "bitmap/decoding/box_reduction.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;
using Rgba = std::array<int, 4>;

Rgba rgba_at(const ReducedPicture& picture, std::int64_t x, std::int64_t y) {
    const auto i = static_cast<std::size_t>(4 * (y * picture.width + x));
    return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2], picture.rgba[i + 3]};
}

TEST(FitIntoBox, KeepsTheShapeAndNeverEnlarges) {
    struct Case {
        std::int64_t width, height, box_width, box_height;
        PictureSize fitted;
    };
    for (const Case& c : {
             Case{8192, 8192, 240, 180, {180, 180}},
             Case{1000, 100, 240, 180, {240, 24}},
             Case{127, 64, 240, 180, {127, 64}},  // fits already
             Case{400, 64, 240, 180, {240, 38}},  // 64 x 240 / 400 = 38.4
             Case{100000, 1, 240, 180, {240, 1}},
             Case{1, 100000, 240, 180, {1, 180}},
             Case{3, 2, 0, 180, {0, 0}},
         }) {
        EXPECT_EQ(fit_into_box(c.width, c.height, c.box_width, c.box_height), c.fitted)
            << c.width << " x " << c.height;
    }
}

// A 24-bit picture from RGB triples, top row first.
Bytes rgb_picture(std::int32_t width, std::int32_t height, const std::vector<Rgba>& top_first) {
    Bytes stored;
    for (std::int32_t y = height - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const Rgba& p = top_first[static_cast<std::size_t>(y * width + x)];
            stored.insert(stored.end(),
                          {static_cast<std::uint8_t>(p[2]), static_cast<std::uint8_t>(p[1]),
                           static_cast<std::uint8_t>(p[0])});
        }
    }
    BmpFields bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bits = 24;
    bmp.pixels = testing::pad_rows(stored, width, height, 24);
    return testing::make_bmp(bmp);
}

TEST(DecodeReduced, AveragesThePixelsThatFallIntoEachBoxPixel) {
    // 5 x 2 into 2 x 1: columns 0-2 fall into the left pixel, 3-4 into the right.
    const Bytes bytes = rgb_picture(5, 2,
                                    {{0, 0, 0, 0},
                                     {30, 0, 0, 0},
                                     {60, 0, 0, 0},
                                     {10, 20, 0, 0},
                                     {11, 21, 0, 0},
                                     {0, 0, 90, 0},
                                     {0, 0, 0, 0},
                                     {0, 0, 0, 0},
                                     {20, 40, 1, 0},
                                     {21, 41, 2, 0}});
    const ReducedPicture picture = decode_reduced(bytes, 2, 1);
    ASSERT_TRUE(picture.report.decoded);
    ASSERT_EQ(picture.width, 2);
    ASSERT_EQ(picture.height, 1);
    // Left: red (0+30+60)/6 = 15, blue 90/6 = 15. Right: red 62/4 = 15.5 -> 16,
    // green 122/4 = 30.5 -> 31, blue 3/4 = 0.75 -> 1.
    EXPECT_EQ(rgba_at(picture, 0, 0), (Rgba{15, 0, 15, 255}));
    EXPECT_EQ(rgba_at(picture, 1, 0), (Rgba{16, 31, 1, 255}));
}

TEST(DecodeReduced, AShorterSideKeepsItsLength) {
    const Bytes bytes =
        rgb_picture(4, 1, {{10, 0, 0, 0}, {20, 0, 0, 0}, {30, 0, 0, 0}, {40, 0, 0, 0}});
    ReducedPicture picture = decode_reduced(bytes, 2, 100);
    ASSERT_EQ(picture.width, 2);
    ASSERT_EQ(picture.height, 1);
    EXPECT_EQ(rgba_at(picture, 0, 0), (Rgba{15, 0, 0, 255}));
    EXPECT_EQ(rgba_at(picture, 1, 0), (Rgba{35, 0, 0, 255}));

    // Larger than the picture: the picture as it is.
    picture = decode_reduced(bytes, 100, 100);
    ASSERT_EQ(picture.width, 4);
    EXPECT_EQ(rgba_at(picture, 3, 0), (Rgba{40, 0, 0, 255}));
}

TEST(DecodeReduced, WideBinsOfIndexedPixels) {
    // 1000 x 2 indices into one pixel: 1000 of entry 255 (red 127, green 0,
    // blue 255) and 1000 of entry 0 (red 0, green 255, blue 0).
    Bytes indices(2000, 0);
    std::fill(indices.begin(), indices.begin() + 1000, 255);
    const ReducedPicture picture = decode_reduced(testing::make_8bit_bmp(1000, 2, indices), 1, 1);
    ASSERT_TRUE(picture.report.decoded);
    EXPECT_EQ(rgba_at(picture, 0, 0), (Rgba{64, 128, 128, 255}));  // 63.5, 127.5, 127.5 up

    // Kept whole, the indices become their colours.
    const ReducedPicture whole = decode_reduced(testing::make_8bit_bmp(1000, 2, indices), 1000, 2);
    EXPECT_EQ(rgba_at(whole, 0, 1), (Rgba{127, 0, 255, 255}));
    EXPECT_EQ(rgba_at(whole, 999, 0), (Rgba{0, 255, 0, 255}));
}

TEST(DecodeReduced, WideIndexedPicturesAsTheirColoursWould) {
    // Wide enough for indices taken in pairs, with bins of odd and even widths
    // and a run of pixels left over at each bin's end: the same picture as
    // 24-bit colours reduces to the same bytes.
    const std::int32_t width = 2053;
    const std::int32_t height = 5;
    Bytes indices(static_cast<std::size_t>(width * height));
    std::uint32_t state = 12345;
    for (std::uint8_t& i : indices) {
        state = state * 1103515245u + 12345u;
        i = static_cast<std::uint8_t>(state >> 16);
    }
    std::vector<Rgba> colours;  // make_8bit_bmp's entry i: red i / 2, green 255 - i, blue i
    for (std::int32_t y = height - 1; y >= 0; --y) {  // the indices are stored bottom row first
        for (std::int32_t x = 0; x < width; ++x) {
            const int i = indices[static_cast<std::size_t>(y * width + x)];
            colours.push_back({i / 2, 255 - i, i, 0});
        }
    }
    const Bytes indexed = testing::make_8bit_bmp(width, height, indices);
    const Bytes direct = rgb_picture(width, height, colours);
    for (const auto& box : {std::array<std::int64_t, 2>{7, 2}, {300, 5}, {1, 1}, {2052, 3}}) {
        const ReducedPicture a = decode_reduced(indexed, box[0], box[1]);
        const ReducedPicture b = decode_reduced(direct, box[0], box[1]);
        EXPECT_EQ(a.rgba, b.rgba) << box[0] << " x " << box[1];
    }
}

TEST(DecodeReduced, UndefinedPixelsAddOnlyTransparency) {
    // RLE8, 4 x 2, bottom row: a run of two index-3 pixels, then the end.
    BmpFields bmp;
    bmp.width = 4;
    bmp.height = 2;
    bmp.compression = 1;
    bmp.palette = testing::sample_palette(256);  // entry 3: red 1, green 252, blue 3
    bmp.pixels = {2, 3, 0, 1};
    const ReducedPicture picture = decode_reduced(testing::make_bmp(bmp), 2, 1);
    ASSERT_TRUE(picture.report.decoded);
    // Left box pixel: 2 of its 4 pixels defined, in the colour of entry 3.
    EXPECT_EQ(rgba_at(picture, 0, 0), (Rgba{1, 252, 3, 128}));
    EXPECT_EQ(rgba_at(picture, 1, 0), (Rgba{0, 0, 0, 0}));
}

TEST(DecodeReduced, ColoursWeightedByTheirAlpha) {
    // 32-bit with an alpha mask: opaque red beside a faint blue.
    BmpFields bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bits = 32;
    bmp.header_size = 56;
    bmp.compression = 3;
    bmp.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    bmp.pixels = {0, 0, 200, 255, 100, 0, 0, 51};  // blue, green, red, alpha
    const ReducedPicture picture = decode_reduced(testing::make_bmp(bmp), 1, 1);
    ASSERT_TRUE(picture.report.decoded);
    // Alpha (255 + 51) / 2 = 153; red 200 x 255 / 306 = 166.7; blue 100 x 51 / 306 = 16.7.
    EXPECT_EQ(rgba_at(picture, 0, 0), (Rgba{167, 0, 17, 153}));
}

TEST(DecodeReduced, BottomUpAndTopDownGiveOnePicture) {
    // 6 x 6 indices, reduced to 4 x 4 (uneven bins), stored both ways.
    Bytes top_first;
    for (int i = 0; i < 36; ++i) top_first.push_back(static_cast<std::uint8_t>(i * 7));
    Bytes bottom_first;
    for (int y = 5; y >= 0; --y) {
        bottom_first.insert(bottom_first.end(), top_first.begin() + y * 6,
                            top_first.begin() + y * 6 + 6);
    }
    const ReducedPicture down = decode_reduced(testing::make_8bit_bmp(6, -6, top_first), 4, 4);
    const ReducedPicture up = decode_reduced(testing::make_8bit_bmp(6, 6, bottom_first), 4, 4);
    ASSERT_TRUE(down.report.decoded && up.report.decoded);
    EXPECT_EQ(down.rgba, up.rgba);
    EXPECT_EQ(down.width, 4);
    EXPECT_EQ(down.height, 4);
}

TEST(DecodeReduced, FilesWithoutAPictureGiveNone) {
    BmpFields png;
    png.header_size = 124;
    png.bits = 0;
    png.compression = 5;
    png.pixels = {0x89, 'P', 'N', 'G'};
    const ReducedPicture picture = decode_reduced(testing::make_bmp(png), 240, 180);
    EXPECT_FALSE(picture.report.decoded);
    EXPECT_EQ(picture.report.embedded, EmbeddedKind::png);
    EXPECT_EQ(picture.width, 0);
    EXPECT_TRUE(picture.rgba.empty());
}

}  // namespace
}  // namespace pelscan
