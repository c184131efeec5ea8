// The byte -> pixel map against pixel_origin: every pixel's byte gives the
// pixel back, and every pixel a byte gives has its origin in that byte.
#include "bitmap/decoding/pixel_byte_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;

// Each run is followed by a space, the last one too, so expected strings end in a space, as in
// "(0,1)x8 ". No runs give an empty string.
std::string runs_text(const std::vector<PixelRun>& runs) {
    std::string text;
    for (const PixelRun& r : runs) {
        text += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + ")x" +
                std::to_string(r.count) + " ";
    }
    return text;
}

// The bytes pixel (x, y) lies in: one for a code, a literal or a packed
// pixel, bit_count / 8 for wider ones.
std::int64_t bytes_of_pixel(const DecodedImage& image) {
    // An image with RLE origins or an embedded one counts 1 whatever its bit_count. Otherwise 24
    // bits give 3, and 8 bits or fewer give 1.
    const bool stored = image.rle_origins.empty() && image.form != PixelForm::embedded;
    return stored && image.layout.bit_count > 8 ? image.layout.bit_count / 8 : 1;
}

// Walks the map both ways and then compares totals. The walk from the pixels looks up only the
// first byte of each, so a wide pixel missing from one of its later bytes shows up only in the
// final count.
void expect_round_trip(std::span<const std::uint8_t> bytes) {
    const DecodedImage image = decode_bmp(bytes);
    const PixelByteMap map(image);
    const auto size = static_cast<std::int64_t>(bytes.size());
    // These run before the decoded check, so a file that fails to decode must also give no pixels
    // for them. The offset equal to size is the first one past the end.
    for (const std::int64_t outside : {std::int64_t{-1}, size, size + 100}) {
        EXPECT_TRUE(pixels_of_byte(map, outside).empty()) << outside;
    }
    if (!image.decoded) return;
    const std::int64_t wide = bytes_of_pixel(image);
    // Byte -> pixels: each inside the picture, defined, with its origin here.
    std::int64_t pairs = 0;
    for (std::int64_t offset = 0; offset < size; ++offset) {
        for (const PixelRun& run : pixels_of_byte(map, offset)) {
            // A failed ASSERT leaves this function only; the calling test goes on with its next
            // file or case.
            ASSERT_GT(run.count, 0);
            ASSERT_TRUE(run.x >= 0 && run.y >= 0 && run.y < image.height &&
                        run.x + run.count <= image.width)
                << offset << ": " << runs_text({run});
            for (std::int64_t x = run.x; x < run.x + run.count; ++x) {
                const PixelOrigin origin = pixel_origin(image, x, run.y);
                // A 24-bit pixel with origin 100 accepts bytes 100, 101 and 102, and no others.
                EXPECT_TRUE(origin.offset <= offset && offset < origin.offset + wide)
                    << "byte " << offset << " gives (" << x << "," << run.y << ") from "
                    << origin.offset;
                // Counted once per byte and pixel: a 24-bit pixel adds 3 over its three bytes, a
                // 1-bit byte with 8 pixels adds 8.
                ++pairs;
            }
        }
    }
    // Pixel -> byte -> pixel: each defined pixel is among its byte's pixels.
    std::int64_t expected_pairs = 0;
    for (std::int64_t y = 0; y < image.height; ++y) {
        for (std::int64_t x = 0; x < image.width; ++x) {
            const PixelOrigin origin = pixel_origin(image, x, y);
            // A negative offset marks a pixel that no byte of the file supplies, so it adds
            // nothing to the expected count.
            if (origin.offset < 0) continue;
            expected_pairs += wide;
            const auto runs = pixels_of_byte(map, origin.offset);
            const bool found = std::any_of(runs.begin(), runs.end(), [&](const PixelRun& r) {
                return r.y == y && r.x <= x && x < r.x + r.count;
            });
            ASSERT_TRUE(found) << "(" << x << "," << y << ") from " << origin.offset << " not in "
                               << runs_text(runs);
        }
    }
    // A pixel listed twice makes the left side too large, one left out of a byte makes it too
    // small.
    EXPECT_EQ(pairs, expected_pairs);
}

// Takes only regular files directly inside the three folders. A folder that cannot be opened adds
// no paths, because the error_code overload gives an end iterator where the other one throws.
std::vector<std::string> suite_files() {
    std::vector<std::string> paths;
    for (const char* folder : {"g", "q", "b"}) {
        std::error_code ignored;
        const auto dir = std::filesystem::path(PELSCAN_BMPSUITE_DIR) / folder;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
            if (entry.is_regular_file()) paths.push_back(entry.path().string());
        }
    }
    // Directory iteration has no specified order; sorting makes runs repeat in the same order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(PixelByteMap, RoundTripOnEverySuiteFile) {
    const auto paths = suite_files();
    // With no paths the loop below would check nothing.
    ASSERT_FALSE(paths.empty()) << PELSCAN_BMPSUITE_DIR;
    int decoded = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Bytes bytes = testing::read_bytes(path);
        decoded += decode_bmp(bytes).decoded ? 1 : 0;
        expect_round_trip(bytes);
    }
    // expect_round_trip returns early on files that do not decode, so without this count a decoder
    // refusing every file would still pass.
    EXPECT_GT(decoded, 0);
}

// Rows are stored bottom first, so the run lands on y 2 and the literal on y 1. The run leaves x
// at 4, the delta makes it 5, and the literal's 3 pixels fill 5 to 7 from the bytes at 8 and 9.
// Pixels the delta skips get no origin.
Bytes rle4_with_delta() {
    BmpFields bmp;
    bmp.width = 8;
    bmp.height = 3;
    bmp.bits = 4;
    bmp.compression = 2;
    bmp.palette = testing::sample_palette(16);
    bmp.pixels = {4, 0x12,              // stored row 0: 4 pixels
                  0, 2,    1,    1,     // delta: right 1, up 1 row, to x 5
                  0, 3,    0x34, 0x50,  // literal of 3 pixels, x 5..7
                  0, 0,    0,    1};    // end of line, end of bitmap
    return testing::make_bmp(bmp);
}

// 10 pixels take 2 bytes, padded to 4 per row. In the second byte only the two highest bits are
// pixels, x 8 and 9. The first four bytes are the bottom row, y 1.
Bytes one_bit_width_10() {
    BmpFields bmp;
    bmp.width = 10;
    bmp.height = 2;
    bmp.bits = 1;
    bmp.palette = testing::sample_palette(2);
    bmp.pixels = {0xF0, 0xC0, 0, 0, 0x0F, 0x40, 0, 0};
    return testing::make_bmp(bmp);
}

// The negative height stores the top row first. A row is 6 bytes of pixels and 2 of padding, so
// two rows take 16 bytes. One value everywhere is enough, since these tests compare positions and
// not colours.
Bytes top_down_24() {
    BmpFields bmp;
    bmp.width = 2;
    bmp.height = -2;
    bmp.bits = 24;
    bmp.pixels = Bytes(16, 0x40);
    return testing::make_bmp(bmp);
}

TEST(PixelByteMap, PixelsOfChosenBytes) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::int64_t from_pixels;  // offset from the first pixel byte
        std::string runs;
    };
    const Case cases[] = {
        {"1-bit: a byte holds 8 pixels", one_bit_width_10(), 0, "(0,1)x8 "},
        {"1-bit: the row's last 2 pixels", one_bit_width_10(), 1, "(8,1)x2 "},
        {"1-bit: row padding", one_bit_width_10(), 2, ""},
        {"1-bit: top row", one_bit_width_10(), 4, "(0,0)x8 "},
        {"RLE4: a run code", rle4_with_delta(), 0, "(0,2)x4 "},
        {"RLE4: the run's colour byte", rle4_with_delta(), 1, ""},
        {"RLE4: a delta", rle4_with_delta(), 4, ""},
        {"RLE4: literal byte of 2 pixels", rle4_with_delta(), 8, "(5,1)x2 "},
        {"RLE4: literal byte of 1 pixel", rle4_with_delta(), 9, "(7,1)x1 "},
        {"RLE4: end of bitmap", rle4_with_delta(), 12, ""},
        {"24-bit top-down: a pixel's last byte", top_down_24(), 5, "(1,0)x1 "},
        {"24-bit top-down: padding", top_down_24(), 6, ""},
        {"24-bit top-down: second row", top_down_24(), 8, "(0,1)x1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedImage image = decode_bmp(c.bytes);
        ASSERT_TRUE(image.decoded);
        const PixelByteMap map(image);
        // Adding pixel_offset keeps the case offsets independent of the size of the headers and
        // palette.
        EXPECT_EQ(runs_text(pixels_of_byte(map, image.layout.pixel_offset + c.from_pixels)),
                  c.runs);
        expect_round_trip(c.bytes);
    }
}

// A picture cut short: the bytes that are there give their pixels, a pixel
// only partly in the file is no byte's.
TEST(PixelByteMap, PictureCutShort) {
    Bytes bytes = top_down_24();
    // Of the 16 pixel bytes 9 remain: the whole first row of 8, padding included, and one byte
    // more.
    bytes.resize(bytes.size() - 7);  // second row: 1 byte of pixel 0 left
    const DecodedImage image = decode_bmp(bytes);
    ASSERT_TRUE(image.decoded);
    const PixelByteMap map(image);
    // This byte is in the file, but the other two of its pixel are not.
    EXPECT_EQ(runs_text(pixels_of_byte(map, image.layout.pixel_offset + 8)), "");
    EXPECT_EQ(runs_text(pixels_of_byte(map, image.layout.pixel_offset + 2)), "(0,0)x1 ");
    // This also requires pixel_origin to give the incomplete pixel a negative offset: with any
    // other, the lookup from pixel to byte would fail.
    expect_round_trip(bytes);
}

}  // namespace
}  // namespace pelscan
