// 64-bit pixels in convert: the 8-bit values they are written from come back
// exactly, the bytes written, and the stored values a 64-bit file holds that
// 8 bits do not.
#include <gtest/gtest.h>

#include <cstring>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/linear_light.hpp"
#include "bitmap/decoding/rgba_word.hpp"
#include "conversions/bmp_encoder.hpp"
#include "conversions/stored_precision.hpp"
#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using testing::Bytes;

TEST(Rgba64Encoding, EveryEightBitValueComesBackThroughS213) {
    for (int v = 0; v < 256; ++v) {
        const auto value = static_cast<std::uint8_t>(v);
        EXPECT_EQ(srgb8_of_linear(linear_of_srgb8(value)), value) << "colour " << v;
        EXPECT_EQ(unit8_of_s2_13(s2_13_of_unit8(value)), value) << "alpha " << v;
    }
}

std::uint16_t u16_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Each pixel as four little-endian 16-bit values, blue, green, red, alpha:
// the colours in linear light, alpha straight, 8192 for 1.0.
TEST(Rgba64Encoding, PixelsAreBlueGreenRedAlphaInS213) {
    DecodedImage source;
    source.decoded = true;
    source.width = 2;
    source.height = 1;
    source.rgba = LargeArray<std::uint8_t>(8);
    const std::uint32_t colours[2] = {rgba_word(255, 0, 128, 64), rgba_word(10, 200, 0, 255)};
    std::memcpy(source.rgba.data(), colours, 8);
    FormChoice choice;
    choice.form.header = FormHeader::info;
    choice.form.bits = 64;
    const EncodedBmp encoded = encode_bmp(source, choice, false, false);
    ASSERT_EQ(encoded.bytes.size(), 14u + 40 + 16);
    EXPECT_EQ(u16_at(encoded.bytes, 28), 64u);  // biBitCount
    EXPECT_EQ(u16_at(encoded.bytes, 30), 0u);   // BI_RGB
    // sRGB 128 is linear 0.2159; 10 is 0.0030; 200 is 0.5776; alpha 64 is 0.2510.
    const std::uint16_t expected[8] = {1768, 0, 8192, 2056, 0, 4732, 25, 8192};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(u16_at(encoded.bytes, 54 + 2 * i), expected[i]) << "value " << i;
    }
    const DecodedImage back = decode_bmp(encoded.bytes);
    ASSERT_TRUE(back.decoded);
    for (std::size_t i = 0; i < 2; ++i) {
        std::uint32_t word;
        std::memcpy(&word, back.colour(i).data(), 4);
        EXPECT_EQ(word, colours[i]) << "pixel " << i;
    }
}

Bytes channels(std::int16_t b, std::int16_t g, std::int16_t r, std::int16_t a) {
    Bytes bytes;
    for (const std::int16_t v : {b, g, r, a}) {
        const auto u = static_cast<std::uint16_t>(v);
        bytes.push_back(static_cast<std::uint8_t>(u));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return bytes;
}

TEST(StoredPrecision, CountsTheValuesEightBitsDoNotGiveBack) {
    testing::BmpFields bmp;
    bmp.width = 2;
    bmp.height = 2;  // bottom-up: the first stored row is the picture's lower one
    bmp.bits = 64;
    const Bytes rows[4] = {
        channels(0, 0, 0, 8192),  // black, opaque: exact
        channels(1, 0, 0, 8192),  // blue 1/8192 is sRGB 0, linear 0 again
        // below black, brighter than white, and half alpha (128 is 4112)
        channels(8192, -1, 9000, 4096), channels(8192, 8192, 8192, 0),  // white, transparent: exact
    };
    for (const Bytes& pixel : rows) bmp.pixels.insert(bmp.pixels.end(), pixel.begin(), pixel.end());
    const Bytes file = testing::make_bmp(bmp);
    const StoredPrecision precision = stored_precision(file, kFirstBitmap);
    EXPECT_EQ(precision.values, 4);
    EXPECT_EQ(precision.pixels, 2);
    // Pixels top row first: the second stored row, then the first.
    const bool bottom_up[4] = {true, false, false, true};
    // Top-down, the stored order is the picture's.
    const bool top_down[4] = {false, true, true, false};
    const StoredPrecision turned = [&] {
        bmp.height = -2;
        return stored_precision(testing::make_bmp(bmp), kFirstBitmap);
    }();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(precision.pixel_changed(i), bottom_up[i]) << "pixel " << i;
        EXPECT_EQ(turned.pixel_changed(i), top_down[i]) << "pixel " << i;
    }

    // Other forms hold 8 bits a channel at most: nothing to lose.
    EXPECT_TRUE(stored_precision(testing::make_8bit_bmp(2, 1, {1, 2}), kFirstBitmap).exact());
}

}  // namespace
}  // namespace pelscan
