// OS/2 RLE24 on small made files, against a plain reading of the codes
// written here, one code after the other: its pictures, where each pixel
// came from, and the faults the decoder notes on the way.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/decode_outcome_text.hpp"
#include "bitmap/decoding/pixel_byte_map.hpp"
#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using testing::Bytes;
using Rgba = std::array<std::uint8_t, 4>;

// What the codes make: each pixel's colour and the code byte it came from
// (counted from the codes' start, -1 where no code reached it), rows top first.
struct PlainPicture {
    std::vector<Rgba> colours;
    std::vector<std::int64_t> origins;
    bool ended = false;  // an end-of-bitmap code was read
};

// The codes read the plain way. `height` below 0: rows stored top first.
PlainPicture read_rle24(const Bytes& codes, int width, int height) {
    const int rows = height < 0 ? -height : height;
    PlainPicture picture;
    picture.colours.assign(static_cast<std::size_t>(width * rows), Rgba{0, 0, 0, 0});
    picture.origins.assign(static_cast<std::size_t>(width * rows), -1);
    const auto put = [&](int x, int stored_row, std::size_t at, std::int64_t origin) {
        if (x >= width || stored_row >= rows) return;
        const int y = height < 0 ? stored_row : rows - 1 - stored_row;
        const auto i = static_cast<std::size_t>(y * width + x);
        picture.colours[i] = {codes[at + 2], codes[at + 1], codes[at], 255};
        picture.origins[i] = origin;
    };
    int x = 0;
    int row = 0;
    std::size_t i = 0;
    while (i + 2 <= codes.size()) {
        const int count = codes[i];
        const int escape = codes[i + 1];
        if (count > 0) {
            if (i + 4 > codes.size()) break;
            for (int k = 0; k < count; ++k) put(x + k, row, i + 1, static_cast<std::int64_t>(i));
            x += count;
            i += 4;
        } else if (escape == 0) {
            x = 0;
            ++row;
            i += 2;
        } else if (escape == 1) {
            picture.ended = true;
            break;
        } else if (escape == 2) {
            if (i + 4 > codes.size()) break;
            x += codes[i + 2];
            row += codes[i + 3];
            i += 4;
        } else {
            const std::size_t first = i + 2;
            int k = 0;
            for (; k < escape && first + 3 * k + 3 <= codes.size(); ++k) {
                const std::size_t at = first + 3 * static_cast<std::size_t>(k);
                put(x + k, row, at, static_cast<std::int64_t>(at));
            }
            if (k < escape) break;
            x += escape;
            // The triples are padded to an even length.
            i = first + 3 * static_cast<std::size_t>(escape) + (escape % 2);
        }
    }
    return picture;
}

struct Case {
    const char* name;
    int width;
    int height;
    Bytes codes;
    // Code offsets from the codes' start; -1: not noted.
    std::int64_t overrun_at = -1;
    std::int64_t delta_outside_at = -1;
    bool end_missing = false;
};

// clang-format off
const Case kCases[] = {
    {"runs and line ends", 3, 2,
     {3, 1, 2, 3, 0, 0, 2, 4, 5, 6, 0, 1}},
    {"an odd literal, padded", 4, 1,
     {0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 1, 10, 11, 12, 0, 1}},
    {"an even literal, not padded", 4, 1,
     {0, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1}},
    {"a literal then a run on the next row", 3, 2,
     {0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0, 0, 3, 9, 8, 7, 0, 1}},
    {"a delta right and up", 4, 3,
     {1, 1, 2, 3, 0, 2, 2, 1, 1, 4, 5, 6, 0, 1}},
    {"a delta after a line's end", 2, 3,
     {2, 1, 2, 3, 0, 0, 0, 2, 1, 1, 1, 7, 8, 9, 0, 1}},
    {"the end of the bitmap before the last row", 2, 3,
     {2, 1, 2, 3, 0, 1}},
    {"a run past the row", 3, 2,
     {5, 1, 2, 3, 0, 0, 3, 4, 5, 6, 0, 1}, 0},
    {"a literal past the row", 2, 1,
     {0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1}, 0},
    {"a delta right of the last column", 3, 2,
     {0, 2, 4, 0, 1, 1, 2, 3, 0, 1}, 4, 0},
    {"a delta above the top row", 3, 2,
     {1, 1, 2, 3, 0, 2, 0, 2, 1, 4, 5, 6, 0, 1}, 8, 4},
    {"rows past the last", 1, 1,
     {1, 1, 2, 3, 0, 0, 1, 4, 5, 6, 0, 1}, 6},
    {"cut inside a run", 3, 2,
     {3, 1, 2, 3, 2, 4, 5}, -1, -1, true},
    {"cut inside a literal's triples", 4, 1,
     {0, 3, 1, 2, 3, 4, 5}, -1, -1, true},
    {"cut inside a delta", 3, 2,
     {1, 1, 2, 3, 0, 2, 1}, -1, -1, true},
    {"cut before the end code", 3, 1,
     {3, 1, 2, 3}, -1, -1, true},
    {"top-down, in stored order", 2, -2,
     {2, 1, 2, 3, 0, 0, 1, 4, 5, 6, 0, 1}},
};
// clang-format on

std::string picture_text(const std::vector<Rgba>& colours) {
    std::string text;
    for (const Rgba& c : colours) {
        text += "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," +
                std::to_string(c[2]) + "," + std::to_string(c[3]) + ")";
    }
    return text;
}

TEST(Rle24, CodesMakeThePictureAPlainReadingMakes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = testing::rle24_bmp(c.width, c.height, c.codes);
        const DecodedImage image = decode_bmp(bytes);
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        EXPECT_FALSE(image.indexed());
        const PlainPicture plain = read_rle24(c.codes, c.width, c.height);
        EXPECT_EQ(plain.ended, !c.end_missing);
        std::vector<Rgba> ours;
        std::int64_t undefined = 0;
        const std::int64_t start = image.layout.pixel_offset;
        for (std::int64_t y = 0; y < image.height; ++y) {
            for (std::int64_t x = 0; x < image.width; ++x) {
                const std::size_t i = image.pixel_index(x, y);
                ours.push_back(image.colour(i));
                const std::int64_t origin = plain.origins[i];
                undefined += origin < 0;
                EXPECT_EQ(image.defined(i), origin >= 0) << x << "," << y;
                EXPECT_EQ(pixel_origin(image, x, y).offset, origin < 0 ? -1 : start + origin)
                    << x << "," << y;
            }
        }
        EXPECT_EQ(picture_text(ours), picture_text(plain.colours));
        EXPECT_EQ(image.undefined_pixels, undefined);
        const auto at = [&](std::int64_t offset) { return offset < 0 ? -1 : start + offset; };
        EXPECT_EQ(image.faults.offset(DecodeFaultKind::rle_overrun), at(c.overrun_at));
        EXPECT_EQ(image.faults.offset(DecodeFaultKind::rle_delta_outside), at(c.delta_outside_at));
        EXPECT_EQ(image.faults.has(DecodeFaultKind::rle_end_missing), c.end_missing);
        EXPECT_EQ(image.faults.has(DecodeFaultKind::rle_pixels_undefined), undefined > 0);
        EXPECT_FALSE(image.faults.has(DecodeFaultKind::rle_run_into_padding));
    }
}

// A run's pixels come from its whole code, its count and its triple; a
// literal's pixel from its own triple. And back: the code's first byte
// gives the run's pixels, a triple's first byte its pixel.
TEST(Rle24, PixelSourcesAndTheirPixels) {
    // Bottom row: a run of 2, a literal of 3 (padded); top row: a literal of 4, a run of 1.
    const Bytes codes = {2, 1, 2, 3, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0xEE, 0, 0, 0,
                         4, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4,  1,  9,  9,    9, 0, 1};
    const Bytes bytes = testing::rle24_bmp(5, 2, codes);
    const DecodedImage image = decode_bmp(bytes);
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    ASSERT_EQ(image.undefined_pixels, 0);
    const PixelByteMap map(image);
    struct Pixel {
        const char* what;
        std::int64_t x, y;
        std::int64_t code;  // from the codes' start
        std::int64_t length;
        std::string pixels_of_code;  // pixels_of_byte(code), as "(x,y)xN "
    };
    // clang-format off
    for (const Pixel& p : {
             Pixel{"a run's first pixel", 0, 1, 0, 4, "(0,1)x2 "},
             Pixel{"a run's last pixel", 1, 1, 0, 4, "(0,1)x2 "},
             Pixel{"a literal's first pixel", 2, 1, 6, 3, "(2,1)x1 "},
             Pixel{"a literal's last pixel, before the padding", 4, 1, 12, 3, "(4,1)x1 "},
             Pixel{"an even literal's second pixel", 1, 0, 23, 3, "(1,0)x1 "},
             Pixel{"an even literal's last pixel", 3, 0, 29, 3, "(3,0)x1 "},
             Pixel{"a run after a literal", 4, 0, 32, 4, "(4,0)x1 "},
         }) {
        // clang-format on
        SCOPED_TRACE(p.what);
        const std::int64_t start = image.layout.pixel_offset;
        const PixelOrigin source = pixel_source(image, bytes, p.x, p.y);
        EXPECT_EQ(source.offset, start + p.code);
        EXPECT_EQ(source.length, p.length);
        EXPECT_EQ(source.bits, 0);
        std::string back;
        for (const PixelRun& r : pixels_of_byte(map, start + p.code)) {
            back += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + ")x" +
                    std::to_string(r.count) + " ";
        }
        EXPECT_EQ(back, p.pixels_of_code);
    }
    // The escape of a literal, its padding and a line's end make no pixel.
    for (const std::int64_t none : {4, 15, 16, 18, 36}) {
        EXPECT_TRUE(pixels_of_byte(map, image.layout.pixel_offset + none).empty()) << none;
    }
}

}  // namespace
}  // namespace pelscan
