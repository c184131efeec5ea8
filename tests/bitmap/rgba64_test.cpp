// 64-bit pixels: the s2.13 channels mapped to bytes, and small made files
// decoded with their colours, their straight alpha and the first channel
// outside 0..1.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/box_reduction.hpp"
#include "bitmap/decoding/decode_outcome_text.hpp"
#include "bitmap/decoding/linear_light.hpp"
#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using testing::Bgra64;
using testing::Bytes;
using Rgba = std::array<int, 4>;

// Expected bytes worked out from the sRGB curve, c = value / 8192 clamped to
// 0..1: c <= 0.0031308 ? 12.92c : 1.055c^(1/2.4) - 0.055, times 255, rounded
// half to even; alpha is c x 255 rounded the same way.
struct Mapping {
    std::int16_t value;
    int srgb;
    int alpha;
};

// clang-format off
const Mapping kMappings[] = {
    {0, 0, 0},
    {1, 0, 0},         // 12.92 / 8192 x 255 = 0.40; alpha 0.03
    {2, 1, 0},         // 0.80
    {25, 10, 1},       // c = 0.0030518, on the straight part: 10.05; alpha 0.78
    {26, 10, 1},       // c = 0.0031738, past it on the curve: 10.45
    {27, 11, 1},       // 10.84
    {1000, 98, 31},    // 97.97; alpha 31.13
    {2048, 137, 64},   // 136.96; alpha 63.75
    {4096, 188, 128},  // 1.055 x 0.5^(1/2.4) - 0.055 = 0.73536: 187.52; alpha 127.5 -> 128
    {6000, 222, 187},  // 222.26; alpha 186.77
    {8191, 255, 255},  // 254.99; alpha 254.97
    {8192, 255, 255},  // 1.0
    {8193, 255, 255},  // above 1.0: clipped
    {16384, 255, 255},
    {32767, 255, 255},
    {-1, 0, 0},        // below 0: clipped
    {-8192, 0, 0},
    {-32768, 0, 0},
};
// clang-format on

TEST(LinearLight, ChannelsMapToTheBytesOfTheSrgbCurve) {
    for (const Mapping& m : kMappings) {
        SCOPED_TRACE(m.value);
        EXPECT_EQ(srgb8_of_linear(m.value), m.srgb);
        EXPECT_EQ(unit8_of_s2_13(m.value), m.alpha);
        EXPECT_EQ(outside_unit_range(m.value), m.value < 0 || m.value > 8192);
    }
}

// A writer of 64-bit pixels from 8-bit ones gets them back unchanged.
TEST(LinearLight, EightBitValuesComeBackThroughTheirS213Values) {
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        EXPECT_EQ(srgb8_of_linear(linear_of_srgb8(byte)), v);
        EXPECT_EQ(unit8_of_s2_13(s2_13_of_unit8(byte)), v);
        EXPECT_FALSE(outside_unit_range(linear_of_srgb8(byte)));
    }
}

Rgba rgba_at(const DecodedImage& image, std::int64_t x, std::int64_t y) {
    const std::array<std::uint8_t, 4> c = image.colour(image.pixel_index(x, y));
    return {c[0], c[1], c[2], c[3]};
}

TEST(Rgba64, AV5FileDecodesToSrgbWithStraightAlpha) {
    const std::vector<Bgra64> row = {
        {0, 4096, 8192, 8192},     // red 1.0, green 0.5, blue 0, opaque
        {8192, 8192, 8192, 0},     // white, wholly transparent: the colour stays
        {1000, 2048, 6000, 4096},  // half transparent, not premultiplied
        {25, 26, 27, 2048},
    };
    const Bytes bytes = testing::rgba64_row_bmp(row);
    const DecodedImage image = decode_bmp(bytes);
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(image.layout.kind, HeaderKind::v5);
    EXPECT_EQ(decode_outcome_text(image), "64-bit linear-light RGBA");
    EXPECT_FALSE(image.indexed());
    EXPECT_TRUE(image.has_alpha);
    EXPECT_EQ(image.undefined_pixels, 0);
    EXPECT_TRUE(image.faults.empty());
    EXPECT_EQ(rgba_at(image, 0, 0), (Rgba{255, 188, 0, 255}));
    EXPECT_EQ(rgba_at(image, 1, 0), (Rgba{255, 255, 255, 0}));
    EXPECT_EQ(rgba_at(image, 2, 0), (Rgba{222, 137, 98, 128}));
    EXPECT_EQ(rgba_at(image, 3, 0), (Rgba{11, 10, 10, 64}));
}

TEST(Rgba64, RowsAreStoredBottomUpEightBytesAPixel) {
    testing::BmpFields bmp;
    bmp.header_size = 40;
    bmp.bits = 64;
    bmp.width = 1;
    bmp.height = 2;
    // Bottom row black, top row white; both opaque.
    bmp.pixels = {0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0x20, 0, 0x20, 0, 0x20, 0, 0x20};
    const DecodedImage image = decode_bmp(testing::make_bmp(bmp));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(image.layout.stride, 8);
    EXPECT_EQ(rgba_at(image, 0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(rgba_at(image, 0, 1), (Rgba{0, 0, 0, 255}));
}

// The first pixel, in file order, with any channel below 0 or above 1.0 is
// noted; the values are shown clipped.
TEST(Rgba64, TheFirstChannelOutsideTheRangeIsNoted) {
    struct Case {
        const char* what;
        std::vector<Bgra64> row;
        std::int64_t first;  // the pixel noted; -1: none
    };
    // clang-format off
    for (const Case& c : {
             Case{"all inside", {{0, 8192, 0, 8192}, {8192, 0, 8192, 0}}, -1},
             Case{"red above 1.0", {{0, 0, 0, 8192}, {0, 0, 8193, 8192}, {0, 0, 9000, 8192}}, 1},
             Case{"blue below 0", {{-1, 0, 0, 8192}, {0, 0, 16384, 8192}}, 0},
             Case{"green far above", {{0, 0, 0, 8192}, {0, 0, 0, 8192}, {0, 32767, 0, 8192}}, 2},
             Case{"alpha above 1.0", {{0, 0, 0, 8192}, {0, 0, 0, 8200}}, 1},
         }) {
        // clang-format on
        SCOPED_TRACE(c.what);
        const DecodedImage image = decode_bmp(testing::rgba64_row_bmp(c.row));
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        EXPECT_EQ(image.faults.offset(DecodeFaultKind::channel_outside_range),
                  c.first < 0 ? -1 : image.layout.pixel_offset + 8 * c.first);
        for (std::size_t x = 0; x < c.row.size(); ++x) {
            const Bgra64& p = c.row[x];
            EXPECT_EQ(rgba_at(image, static_cast<std::int64_t>(x), 0),
                      (Rgba{srgb8_of_linear(p[2]), srgb8_of_linear(p[1]), srgb8_of_linear(p[0]),
                            unit8_of_s2_13(p[3])}));
        }
    }
}

// Reduced, the colours are weighted by their alpha, as with 32-bit alpha:
// a transparent white pixel beside an opaque black one adds no white.
TEST(Rgba64, ReducedPicturesWeighColoursByAlpha) {
    const Bytes bytes = testing::rgba64_row_bmp({{8192, 8192, 8192, 0}, {0, 0, 0, 8192}});
    const ReducedPicture picture = decode_reduced(bytes, 1, 1);
    ASSERT_TRUE(picture.report.decoded);
    ASSERT_EQ(picture.rgba.size(), 4u);
    EXPECT_EQ((Rgba{picture.rgba[0], picture.rgba[1], picture.rgba[2], picture.rgba[3]}),
              (Rgba{0, 0, 0, 128}));
}

}  // namespace
}  // namespace pelscan
