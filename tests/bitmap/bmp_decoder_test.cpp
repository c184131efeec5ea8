// The decoder on small hand-made files, one per edge of each variant.
#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/decode_outcome_text.hpp"
#include "bitmap/decoding/pixel_byte_map.hpp"
#include "bitmap/files/byte_source.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "support/bmp_writer.hpp"
#include "support/embedded_streams.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;
using Rgba = std::array<int, 4>;

// Widens the channels to int, so that they compare with plain Rgba literals and a failure prints
// numbers instead of characters. The order is red, green, blue, alpha, with y counted from the top
// row.
Rgba rgba_at(const DecodedImage& image, std::int64_t x, std::int64_t y) {
    const std::array<std::uint8_t, 4> c = image.colour(image.pixel_index(x, y));
    return {c[0], c[1], c[2], c[3]};
}

// Entry i of testing::sample_palette as RGBA.
Rgba sample_colour(int i) {
    // Red, green and blue differ for most entries, so a swapped channel order shows up. Entry 10,
    // for example, is red 5, green 245, blue 10.
    return {i / 2, 255 - i, i, 255};
}

// The index plane, rows top first separated by '|', each pixel a hex digit of
// its index or '.' when the pixel is undefined.
std::string index_picture(const DecodedImage& image) {
    std::string text;
    for (std::int64_t y = 0; y < image.height; ++y) {
        if (y > 0) text += '|';
        for (std::int64_t x = 0; x < image.width; ++x) {
            const std::size_t i = image.pixel_index(x, y);
            // Only the low four bits are drawn: index 255 appears as 'f', and 17 would look like
            // 1. Cases that use larger indices have to check them through image.indices as well.
            text += image.defined(i) ? "0123456789abcdef"[image.indices[i] & 15] : '.';
        }
    }
    return text;
}

// Undefined pixels must be transparent black with index 0, in the planes as kept.
void expect_undefined_pixels_blank(const DecodedImage& image) {
    // Looks at each undefined pixel twice: through colour(), which gives what a reader of the
    // image sees, and in the plane that is stored. An indexed picture stores indices and no RGBA,
    // so the second look depends on which plane exists.
    for (std::size_t i = 0; i < image.pixel_count(); ++i) {
        if (image.defined(i)) continue;
        for (const std::uint8_t channel : image.colour(i)) EXPECT_EQ(channel, 0) << i;
        if (image.indexed()) {
            EXPECT_EQ(image.indices[i], 0) << i;
        } else {
            for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(image.rgba[4 * i + c], 0) << i;
        }
    }
}

// Builds a palette picture with the full table of 2^bits sample colours. `rows` holds the packed
// rows in file order without padding; a negative height means top-down, so the padding step is
// given its magnitude as the row count. A 10-pixel row of 1 bit, for example, takes 2 bytes and is
// padded to 4.
BmpFields indexed(int bits, std::int32_t width, std::int32_t height, const Bytes& rows) {
    BmpFields bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bits = static_cast<std::int16_t>(bits);
    bmp.palette = testing::sample_palette(1 << bits);
    bmp.pixels = testing::pad_rows(rows, width, height < 0 ? -height : height, bits);
    return bmp;
}

TEST(BmpDecoder, IndexedPicturesOfEveryBitCount) {
    struct Case {
        int bits;
        std::int32_t width;
        Bytes stored;         // two rows without padding, bottom row first
        std::string picture;  // top row first
    };
    // Pixels are packed from the top bits of a byte down. With 2 bits, 00011011 gives 0, 1, 2, 3
    // and the next byte's top pair 10 gives 2, so the first stored row is 01232. Being the bottom
    // row, it comes second in the expected picture. The unused low bits of a row's last byte must
    // not become pixels.
    for (const Case& c : {
             Case{1, 10, {0b10110000, 0b01000000, 0xFF, 0xC0}, "1111111111|1011000001"},
             Case{2, 5, {0b00011011, 0b10000000, 0b11100100, 0b01000000}, "32101|01232"},
             Case{4, 3, {0x12, 0x30, 0xAB, 0xC0}, "abc|123"},
             Case{8, 3, {1, 2, 3, 9, 8, 7}, "987|123"},
         }) {
        SCOPED_TRACE(c.bits);
        const DecodedImage image =
            decode_bmp(testing::make_bmp(indexed(c.bits, c.width, 2, c.stored)));
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(index_picture(image), c.picture);
        EXPECT_EQ(decode_outcome_text(image), std::to_string(c.bits) + "-bit palette");
        EXPECT_FALSE(image.has_alpha);
        // The bottom-left pixel is index 1 or 0; its colour is that table entry.
        const int index = image.indices[image.pixel_index(0, 1)];
        EXPECT_EQ(rgba_at(image, 0, 1), sample_colour(index));
        EXPECT_EQ(image.undefined_pixels, 0);
        EXPECT_EQ(image.out_of_range_pixels, 0);
        EXPECT_EQ(image.faults.offset(DecodeFaultKind::pixels_cut), -1);
    }
}

// The stored bytes are those of the 8-bit case above, but the height is -2, so the first stored
// row is now the top one.
TEST(BmpDecoder, TopDownRowsComeFirstInTheFile) {
    const DecodedImage image = decode_bmp(testing::make_bmp(indexed(8, 3, -2, {1, 2, 3, 9, 8, 7})));
    EXPECT_EQ(index_picture(image), "123|987");
    EXPECT_EQ(decode_outcome_text(image), "8-bit palette, top-down");
}

TEST(BmpDecoder, Os2HeadersWithTheirOwnLayouts) {
    // 12 bytes: 16-bit width and height, entries of blue, green, red only.
    BmpFields core;
    core.header_size = 12;
    core.os2_layout = true;
    core.width = 3;
    core.height = 1;
    // Entries are written as blue, green, red, so the first one is expected back as red 30, green
    // 20, blue 10. Two of them at 3 bytes each fill the 6 bytes between the header and the pixels.
    core.palette = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    // Three pixels, 1, 0 and 2, and one byte of padding; the last 0 is not a pixel and must not be
    // counted.
    core.pixels = {1, 0, 2, 0};
    DecodedImage image = decode_bmp(testing::make_bmp(core));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(image.layout.kind, HeaderKind::core);
    EXPECT_EQ(rgba_at(image, 0, 0), (Rgba{60, 50, 40, 255}));
    EXPECT_EQ(rgba_at(image, 1, 0), (Rgba{30, 20, 10, 255}));
    // The table ends where the pixels start: index 2 lies past it.
    EXPECT_EQ(rgba_at(image, 2, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(image.out_of_range_pixels, 1);
    // The file header (14), the information header (12) and two 3-byte entries (6) put the pixels
    // at 32. The offending index is the third pixel, hence byte 34.
    EXPECT_EQ(image.faults.offset(DecodeFaultKind::index_past_table), 14 + 12 + 6 + 2);
    EXPECT_EQ(decode_outcome_text(image), "8-bit palette, 1 pixel past the colour table");

    // A 16-byte OS/2 2.x header stops after the bit count: no compression, 4-byte entries.
    BmpFields os2 = core;
    // The pixels and colours are the same as before; only the header grows by 4 bytes. The same
    // colours must come out although the entries now take 4 bytes instead of 3.
    os2.header_size = 16;
    image = decode_bmp(testing::make_bmp(os2));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(image.layout.kind, HeaderKind::os2);
    EXPECT_EQ(rgba_at(image, 0, 0), (Rgba{60, 50, 40, 255}));

    // A full 64-byte OS/2 2.x header gives compressions 3 and 4 other meanings.
    BmpFields full = indexed(1, 8, 1, {0xAA});
    full.header_size = 64;
    // After a 40-byte header, compression 3 means bit fields and 4 means an embedded JPEG. The
    // header size of 64 is what turns them into Huffman 1D and RLE24, so the size has to be
    // considered before the compression is interpreted.
    full.compression = 3;
    image = decode_bmp(testing::make_bmp(full));
    EXPECT_TRUE(image.decoded);
    EXPECT_EQ(decode_outcome_text(image), "1-bit palette, OS/2 Huffman 1D");
    BmpFields rle24 = full;
    rle24.compression = 4;
    rle24.bits = 24;
    rle24.palette.clear();
    // The count byte is followed by a whole pixel instead of one index, and 0, 1 ends the bitmap.
    // Checking column 7 shows that the run reaches the last of its 8 pixels.
    rle24.pixels = {8, 0x30, 0x20, 0x10, 0, 1};  // a run of 8 blue, green, red triples
    image = decode_bmp(testing::make_bmp(rle24));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(decode_outcome_text(image), "24-bit RGB, OS/2 RLE24");
    EXPECT_EQ(rgba_at(image, 7, 0), (Rgba{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(image.undefined_pixels, 0);
    // With compression 0 the same 64-byte header holds plain 1-bit pixels: 0xAA is 10101010.
    full.compression = 0;
    image = decode_bmp(testing::make_bmp(full));
    EXPECT_EQ(index_picture(image), "10101010");
}

TEST(BmpDecoder, HeadersLongerThanKnownAreReadAsTheLongest) {
    BmpFields bmp = indexed(8, 2, 1, {4, 5});
    bmp.header_size = 150;
    const DecodedImage image = decode_bmp(testing::make_bmp(bmp));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    // The colour table starts after the size the header states, not after the longest known
    // header. If the known size were used, the 26 bytes beyond 124 would be taken for colours and
    // every entry would shift.
    EXPECT_EQ(image.layout.table_offset, 14 + 150);
    EXPECT_EQ(rgba_at(image, 1, 0), sample_colour(5));
}

// Builds a picture of one row whose pixels hold their colours themselves. No palette is set, and
// the row is padded to a multiple of 4 bytes; callers add masks or a compression when they need
// them.
BmpFields direct(int bits, std::int32_t width, const Bytes& row) {
    BmpFields bmp;
    bmp.width = width;
    bmp.height = 1;
    bmp.bits = static_cast<std::int16_t>(bits);
    bmp.pixels = testing::pad_rows(row, width, 1, bits);
    return bmp;
}

// Writes the low byte first, as BMP files store pixel values: 0x8000 becomes 00 80. Writing the
// bytes out by shifts keeps the result independent of the machine's own byte order.
Bytes words_16(const std::vector<std::uint16_t>& values) {
    Bytes out;
    for (const std::uint16_t v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return out;
}

Bytes words_32(const std::vector<std::uint32_t>& values) {
    Bytes out;
    for (const std::uint32_t v : values) {
        // Shifts of 0, 8, 16 and 24 put the lowest byte first, so 0x80102030 becomes 30 20 10 80.
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    }
    return out;
}

TEST(BmpDecoder, BitMasksOfAnyWidthScaleToEightBits) {
    // 1-bit red, 10-bit green, 5-bit blue, after a 40-byte header.
    BmpFields narrow_wide = direct(16, 3, words_16({0xFFFF, 0x8000 | (512 << 5) | 16, 0x0000}));
    narrow_wide.compression = 3;
    // The masks cover bit 15, bits 14 to 5 and bits 4 to 0. Together they claim all 16 bits, which
    // is why no value, not even 0xFFFF, may be noted as having bits outside the masks.
    narrow_wide.masks = {0x8000, 0x7FE0, 0x001F};
    DecodedImage image = decode_bmp(testing::make_bmp(narrow_wide));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(rgba_at(image, 0, 0), (Rgba{255, 255, 255, 255}));
    // 512 * 255 / 1023 = 127.6; 16 * 255 / 31 = 131.6.
    EXPECT_EQ(rgba_at(image, 1, 0), (Rgba{255, 128, 132, 255}));
    EXPECT_EQ(rgba_at(image, 2, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(decode_outcome_text(image), "16-bit bit fields");
    EXPECT_EQ(image.faults.offset(DecodeFaultKind::bits_outside_masks), -1);

    // 10-10-10-2 with the alpha mask of a 56-byte header.
    BmpFields ten = direct(32, 2, words_32({(1u << 30) | (1023u << 20) | 341u, 0xC0000000}));
    ten.header_size = 56;
    ten.compression = 3;
    ten.masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
    image = decode_bmp(testing::make_bmp(ten));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_TRUE(image.has_alpha);
    EXPECT_EQ(rgba_at(image, 0, 0), (Rgba{255, 0, 85, 85}));
    EXPECT_EQ(rgba_at(image, 1, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(decode_outcome_text(image), "32-bit bit fields with alpha");
}

TEST(BmpDecoder, AlphaOnlyFromAnAlphaMask) {
    // Without bit fields the fourth byte is unused: set, it is noted as such,
    // not as bits outside the masks.
    enum class Stray { none, outside_masks, unused_byte };
    struct Case {
        const char* name;
        std::int32_t header_size;
        std::int32_t compression;
        std::vector<std::uint32_t> masks;
        Rgba expected;  // of the pixel 0x80102030
        Stray stray;    // how its top byte is noted
    };
    const std::vector<std::uint32_t> rgb = {0x00FF0000, 0x0000FF00, 0x000000FF};
    const std::vector<std::uint32_t> rgba = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (const Case& c : {
             Case{"plain 32 bits", 40, 0, {}, {0x10, 0x20, 0x30, 255}, Stray::unused_byte},
             Case{"V5 header, no bit fields",
                  124,
                  0,
                  rgba,
                  {0x10, 0x20, 0x30, 255},
                  Stray::unused_byte},
             Case{"bit fields after a 40-byte header",
                  40,
                  3,
                  rgb,
                  {0x10, 0x20, 0x30, 255},
                  Stray::outside_masks},
             Case{"52-byte header", 52, 3, rgb, {0x10, 0x20, 0x30, 255}, Stray::outside_masks},
             Case{"56-byte header", 56, 3, rgba, {0x10, 0x20, 0x30, 0x80}, Stray::none},
             Case{"alpha bit fields after a 40-byte header",
                  40,
                  6,
                  rgba,
                  {0x10, 0x20, 0x30, 0x80},
                  Stray::none},
             Case{"V4 header", 108, 3, rgba, {0x10, 0x20, 0x30, 0x80}, Stray::none},
         }) {
        SCOPED_TRACE(c.name);
        // The first pixel is all zero and raises nothing, so the noted offset must belong to the
        // second pixel. An offset at the start of the row would be wrong and would show.
        BmpFields bmp = direct(32, 2, words_32({0x00000000, 0x80102030}));
        bmp.header_size = c.header_size;
        bmp.compression = c.compression;
        bmp.masks = c.masks;
        const Bytes bytes = testing::make_bmp(bmp);
        const DecodedImage image = decode_bmp(bytes);
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        EXPECT_EQ(rgba_at(image, 1, 0), c.expected);
        // The expected alpha doubles as the expected flag: the test pixel's top byte is 0x80, so
        // 255 can only appear where the decoder fills in opaque.
        EXPECT_EQ(image.has_alpha, c.expected[3] != 255);
        // The second pixel starts 4 bytes into the row. Bits outside the masks are noted at the
        // pixel's first byte, but a set unused byte is noted at that byte itself, 3 further on,
        // because 0x80102030 is stored as 30 20 10 80.
        const std::int64_t pixel = image.layout.pixel_offset + 4;
        EXPECT_EQ(image.faults.offset(DecodeFaultKind::bits_outside_masks),
                  c.stray == Stray::outside_masks ? pixel : -1);
        EXPECT_EQ(image.faults.offset(DecodeFaultKind::unused_byte_set),
                  c.stray == Stray::unused_byte ? pixel + 3 : -1);
    }
}

TEST(BmpDecoder, SixteenBitDefaultsAreFiveBitsEach) {
    // 0x4210 has 10000 in each of its three groups of five bits, and 16 * 255 / 31 = 131.6 rounds
    // to 132. 0x8000 sets just bit 15, which no default mask covers: the pixel stays opaque black
    // and is noted at byte 4, where the third 16-bit value starts.
    const DecodedImage image =
        decode_bmp(testing::make_bmp(direct(16, 3, words_16({0x7FFF, 0x4210, 0x8000}))));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(rgba_at(image, 0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(rgba_at(image, 1, 0), (Rgba{132, 132, 132, 255}));  // 16 of 31
    EXPECT_EQ(rgba_at(image, 2, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(image.faults.offset(DecodeFaultKind::bits_outside_masks),
              image.layout.pixel_offset + 4);
    EXPECT_EQ(decode_outcome_text(image), "16-bit RGB");
}

TEST(BmpDecoder, TwentyFourBitsAreBlueGreenRed) {
    // Two pixels take 6 bytes and the row is padded to 8. Each triple is stored blue first, so 1,
    // 2, 3 reads back as red 3, green 2, blue 1.
    const DecodedImage image = decode_bmp(testing::make_bmp(direct(24, 2, {1, 2, 3, 4, 5, 6})));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(rgba_at(image, 0, 0), (Rgba{3, 2, 1, 255}));
    EXPECT_EQ(rgba_at(image, 1, 0), (Rgba{6, 5, 4, 255}));
    EXPECT_TRUE(image.indices.empty());
}

// Rows of every width up to several shuffles of four pixels: the pixels near
// a row's end, where a load of 16 bytes would run past it, come out as well.
TEST(BmpDecoder, TwentyFourBitRowsOfEveryWidth) {
    for (std::int32_t width = 1; width <= 23; ++width) {
        Bytes row(static_cast<std::size_t>(3 * width));
        // The step of 7 is odd, so no value repeats within 256 bytes, and the longest row has 69.
        // A pixel taken from a wrong place or with swapped channels therefore cannot match by
        // chance.
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(7 * i + 1);
        const DecodedImage image = decode_bmp(testing::make_bmp(direct(24, width, row)));
        ASSERT_TRUE(image.decoded) << width;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::size_t b = static_cast<std::size_t>(3 * x);
            EXPECT_EQ(rgba_at(image, x, 0), (Rgba{row[b + 2], row[b + 1], row[b], 255}))
                << width << " " << x;
        }
    }
}

TEST(BmpDecoder, IndicesPastTheTableAreBlackAndCounted) {
    struct Case {
        const char* name;
        int table;  // entries written
        std::int32_t clr_used;
        // The indices are drawn unchanged even when they have no table entry; only the colour
        // falls back to black. Index 255 is drawn as 'f'.
        std::string picture;
        std::int64_t out_of_range;
        std::int64_t first_at;  // from the pixel offset; -1: none
    };
    // With 2 entries, indices 2 and 255 have no colour, and the first of them is the third pixel,
    // byte 2. With no entries the pixels follow the header directly and even index 0 is out of
    // range. With 300 entries the largest 8-bit index, 255, is still covered.
    for (const Case& c : {
             Case{"table of 2", 2, 2, "012f", 2, 2},
             Case{"no table", 0, 0, "012f", 4, 0},
             Case{"longer than 2^bits", 300, 300, "012f", 0, -1},
         }) {
        SCOPED_TRACE(c.name);
        BmpFields bmp = indexed(8, 4, 1, {0, 1, 2, 255});
        bmp.palette = testing::sample_palette(c.table);
        bmp.clr_used = c.clr_used;
        const DecodedImage image = decode_bmp(testing::make_bmp(bmp));
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        EXPECT_EQ(index_picture(image), c.picture);
        EXPECT_EQ(image.out_of_range_pixels, c.out_of_range);
        EXPECT_EQ(image.faults.offset(DecodeFaultKind::index_past_table),
                  c.first_at < 0 ? -1 : image.layout.pixel_offset + c.first_at);
        for (int x = 0; x < 4; ++x) {
            const int index = image.indices[static_cast<std::size_t>(x)];
            // An index past the table gives opaque black, not the transparent black of an
            // undefined pixel: the pixel is in the file, only its colour is missing.
            EXPECT_EQ(rgba_at(image, x, 0),
                      index < c.table ? sample_colour(index) : (Rgba{0, 0, 0, 255}));
        }
    }
}

TEST(BmpDecoder, PixelOffsetAnywhereInTheFile) {
    // Inside the table: the table ends there, and its bytes are the pixels.
    // Entry 10 is blue 10, green 245, red 5, 0.
    Bytes bytes = testing::make_8bit_bmp(4, 1, {1, 2, 3, 4});
    // Bytes 10 to 13 hold the pixel offset. Moving it to 94 leaves room for 40 / 4 = 10 table
    // entries, numbered 0 to 9. Of the bytes now read as pixels, 10 and 245 lie past that table
    // and 5 and 0 do not, which gives the count of 2 below.
    testing::put_i32(bytes, 10, 54 + 40);
    DecodedImage image = decode_bmp(bytes);
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(image.layout.table_entries, 10);
    EXPECT_EQ((std::vector<int>(image.indices.begin(), image.indices.end())),
              (std::vector<int>{10, 245, 5, 0}));
    EXPECT_EQ(image.out_of_range_pixels, 2);
    EXPECT_EQ(image.faults.offset(DecodeFaultKind::index_past_table), 54 + 40);
    EXPECT_EQ(rgba_at(image, 2, 0), sample_colour(5));

    // Past the end: every pixel undefined.
    bytes = testing::make_8bit_bmp(4, 2, Bytes(8, 1));
    // The offset points 10 bytes beyond the end. The cut is still reported at the end of the file,
    // where the data stops, not at the offset the header names.
    testing::put_i32(bytes, 10, static_cast<std::int32_t>(bytes.size()) + 10);
    image = decode_bmp(bytes);
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(image.undefined_pixels, 8);
    EXPECT_EQ(image.faults.offset(DecodeFaultKind::pixels_cut),
              static_cast<std::int64_t>(bytes.size()));
    expect_undefined_pixels_blank(image);
}

TEST(BmpDecoder, PixelsPastTheEndOfAShortFileAreUndefined) {
    // 4 x 3, 8 bits: the bottom row whole, two pixels of the middle row.
    Bytes bytes = testing::make_8bit_bmp(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9});
    // Keeps the headers (54), the 256 entries of 4 bytes (1024), the bottom row (4) and two bytes
    // of the next one. That leaves 2 pixels of the middle row and 4 of the top row undefined, 6 in
    // all.
    bytes.resize(54 + 1024 + 4 + 2);
    DecodedImage image = decode_bmp(bytes);
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(index_picture(image), "....|56..|1234");
    EXPECT_EQ(image.undefined_pixels, 6);
    EXPECT_EQ(image.faults.offset(DecodeFaultKind::pixels_cut),
              static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(decode_outcome_text(image), "8-bit palette, 6 pixels undefined");
    expect_undefined_pixels_blank(image);

    // A 24-bit pixel with one of its three bytes in the file is undefined.
    Bytes rgb = testing::make_bmp(direct(24, 2, {1, 2, 3, 4, 5, 6}));
    // The row is 6 bytes of pixels and 2 of padding. Removing 4 leaves the first pixel whole and
    // one byte of the second, and a pixel that is not whole counts as undefined instead of being
    // built from part of its bytes.
    rgb.resize(rgb.size() - 2 - 2);  // the padding and two bytes of the second pixel
    image = decode_bmp(rgb);
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(rgba_at(image, 0, 0), (Rgba{3, 2, 1, 255}));
    EXPECT_EQ(rgba_at(image, 1, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(image.undefined_pixels, 1);

    // Only the last row's padding missing: every pixel is there, no pixel is cut.
    Bytes padded = testing::make_8bit_bmp(3, 1, {1, 2, 3});
    // Three 8-bit pixels are padded to 4 bytes, so the byte removed is padding. A cut is judged by
    // the missing pixels, not by the missing bytes of the stride.
    padded.pop_back();
    image = decode_bmp(padded);
    EXPECT_EQ(image.undefined_pixels, 0);
    EXPECT_FALSE(image.faults.has(DecodeFaultKind::pixels_cut));
}

Bytes rle_bmp(std::int32_t width, std::int32_t height, int bits, const Bytes& codes,
              int entries = 0) {
    // Builds a run-length picture from raw codes, with RLE8 for 8 bits and RLE4 otherwise. The
    // codes are stored as given, without row padding, so that a stream can stop in mid-code. With
    // entries = 0 the table is full and the header's colour count is 0; any other value shortens
    // both.
    BmpFields bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bits = static_cast<std::int16_t>(bits);
    bmp.compression = bits == 8 ? 1 : 2;
    bmp.palette = testing::sample_palette(entries == 0 ? 1 << bits : entries);
    bmp.clr_used = entries;
    bmp.pixels = codes;
    return testing::make_bmp(bmp);
}

TEST(BmpDecoder, RunLengthCodes) {
    // In the delta case 1, 6 writes column 0 and moves to column 1; 0, 2, 2, 1 then moves 2
    // columns right and 1 row on, so 1, 8 lands in column 3 of the next stored row. In the literal
    // case 0xFF only pads three bytes to an even count; it must be skipped, or 1, 4 would not be
    // read as the next run.
    struct Case {
        const char* name;
        std::int32_t height;  // width 4
        Bytes codes;
        std::string picture;
        // Moving outside the picture is not an overrun by itself. After the delta 0, 2, 5, 0 the
        // column is 5 of 4, and the fault is noted at offset 4, where the following run tries to
        // write. That run is dropped, and the next line end brings the position back into the
        // picture.
        std::int64_t overrun_at;  // code offset from the pixels' start; -1: none
        // Set when the stream stops before its end-of-bitmap code. Pixels written before the cut
        // are kept: 0, 5, 1, 2 promises five literal values and still yields the two that are
        // there.
        bool end_missing;
    };
    // clang-format off
    for (const Case& c : {
             Case{"runs and line ends", 3, {3, 7, 0, 0, 4, 9, 0, 0, 1, 5, 0, 1},
                  "5...|9999|777.", -1, false},
             Case{"literal run padded to a word", 3, {0, 3, 1, 2, 3, 0xFF, 1, 4, 0, 1},
                  "....|....|1234", -1, false},
             Case{"delta to a later row", 3, {1, 6, 0, 2, 2, 1, 1, 8, 0, 1},
                  "....|...8|6...", -1, false},
             Case{"delta past the end of a row", 3, {0, 2, 5, 0, 1, 3, 0, 0, 1, 4, 0, 1},
                  "....|4...|....", 4, false},
             Case{"run past the end of a row", 3, {9, 3, 0, 0, 1, 4, 0, 1},
                  "....|4...|3333", 0, false},
             Case{"rows past the last", 2, {1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 1},
                  "2...|1...", 8, false},
             Case{"delta past the last row", 3, {0, 2, 0, 200, 1, 1, 0, 1},
                  "....|....|....", 4, false},
             Case{"stream cut short", 3, {2, 5}, "....|....|55..", -1, true},
             Case{"cut inside a literal run", 3, {0, 5, 1, 2}, "....|....|12..", -1, true},
             Case{"cut inside a delta", 3, {1, 1, 0, 2, 1}, "....|....|1...", -1, true},
             Case{"top-down, in stored order", -3, {3, 7, 0, 0, 4, 9, 0, 1},
                  "777.|9999|....", -1, false},
         }) {
        // clang-format on
        SCOPED_TRACE(c.name);
        const DecodedImage image = decode_bmp(rle_bmp(4, c.height, 8, c.codes));
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        EXPECT_EQ(index_picture(image), c.picture);
        const std::int64_t start = image.layout.pixel_offset;
        EXPECT_EQ(image.faults.offset(DecodeFaultKind::rle_overrun),
                  c.overrun_at < 0 ? -1 : start + c.overrun_at);
        EXPECT_EQ(image.faults.has(DecodeFaultKind::rle_end_missing), c.end_missing);
        // Each dot in the expected picture is a pixel no code wrote, so the dots also give the
        // expected undefined count.
        const auto undefined = std::count(c.picture.begin(), c.picture.end(), '.');
        EXPECT_EQ(image.undefined_pixels, undefined);
        expect_undefined_pixels_blank(image);
    }
}

// Some writers encode each row up to its 4-byte stride: such runs reach the
// padding columns, which is told apart from writing past the stride.
TEST(BmpDecoder, RunsIntoThePaddingColumns) {
    // The stride decides which fault a long run gets. Three 8-bit pixels have a stride of 4
    // columns, so a run of 4 only enters the padding while a run of 5 overruns. Five 4-bit pixels
    // have a stride of 4 bytes, that is 8 columns, so a run of 8 enters the padding and one of 9
    // overruns.
    struct Case {
        const char* name;
        std::int32_t width;
        int bits;
        Bytes codes;  // two rows
        std::string picture;
        // A run past the stride is noted as an overrun and not as padding too. In the case with
        // runs of 5 and 4, the padding offset 4 therefore belongs to the second run, while the
        // overrun at 0 belongs to the first.
        std::int64_t padding_at;  // code offsets from the pixels' start; -1: none
        std::int64_t overrun_at;
    };
    // clang-format off
    for (const Case& c : {
             Case{"8 bits: a run to the stride", 3, 8, {4, 7, 0, 0, 4, 9, 0, 1}, "999|777", 0, -1},
             Case{"8 bits: a literal run to the stride", 3, 8, {0, 4, 1, 2, 3, 4, 0, 0, 0, 1},
                  "...|123", 0, -1},
             Case{"8 bits: a run past the stride", 3, 8, {5, 7, 0, 0, 4, 9, 0, 1}, "999|777", 4, 0},
             Case{"4 bits: a run to the stride", 5, 4, {8, 0x12, 0, 0, 0, 1}, ".....|12121", 0, -1},
             Case{"4 bits: a run past the stride", 5, 4, {9, 0x12, 0, 0, 0, 1}, ".....|12121", -1, 0},
         }) {
        // clang-format on
        SCOPED_TRACE(c.name);
        const DecodedImage image = decode_bmp(rle_bmp(c.width, 2, c.bits, c.codes));
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        EXPECT_EQ(index_picture(image), c.picture);
        const std::int64_t start = image.layout.pixel_offset;
        EXPECT_EQ(image.faults.offset(DecodeFaultKind::rle_run_into_padding),
                  c.padding_at < 0 ? -1 : start + c.padding_at);
        EXPECT_EQ(image.faults.offset(DecodeFaultKind::rle_overrun),
                  c.overrun_at < 0 ? -1 : start + c.overrun_at);
    }
}

TEST(BmpDecoder, RunLengthFourBitCodes) {
    // A run of 5 alternating nibbles 1, 2; a literal run of 3 nibbles 3, 4, 5.
    const Bytes codes = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};
    const DecodedImage image = decode_bmp(rle_bmp(6, 2, 4, codes));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(index_picture(image), "345...|12121.");
    EXPECT_EQ(decode_outcome_text(image), "4-bit palette, RLE4, 4 pixels undefined");
    EXPECT_EQ(rgba_at(image, 0, 1), sample_colour(1));
    EXPECT_EQ(rgba_at(image, 5, 1), (Rgba{0, 0, 0, 0}));
}

TEST(BmpDecoder, RunLengthIndicesPastTheTable) {
    // Four entries; a run of index 9 and a literal 2, 7, 1.
    const DecodedImage image = decode_bmp(rle_bmp(5, 1, 8, {2, 9, 0, 3, 2, 7, 1, 0, 0, 1}, 4));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    // The row is 9, 9, 2, 7, 1 against a table of 4, so both pixels of the run and the literal 7
    // are counted. The count is of pixels, not codes, while the offset is that of the first code
    // concerned, here the very start of the stream.
    EXPECT_EQ(image.out_of_range_pixels, 3);
    EXPECT_EQ(image.faults.offset(DecodeFaultKind::index_past_table), image.layout.pixel_offset);
    EXPECT_EQ(rgba_at(image, 0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(rgba_at(image, 2, 0), sample_colour(2));
}

TEST(BmpDecoder, PixelOrigins) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::int64_t x, y;
        std::int64_t offset;  // from the pixels' start; -1: no origin
        int bit, bits;
    };
    // The stored rows are 4 bytes apart and the bottom row comes first, so the top row starts at
    // byte 4. Its pixel 9 is in that row's second byte, one place below the top bit: offset 4 + 1,
    // bit 6.
    const Bytes one_bit = testing::make_bmp(indexed(1, 10, 2, {0, 0, 0xFF, 0xC0}));
    const Bytes four_bit = testing::make_bmp(indexed(4, 3, 2, {0x12, 0x30, 0xAB, 0xC0}));
    BmpFields rgb = direct(24, 2, Bytes(6, 0));
    // The helper makes a single row, so both the height and the pixels are replaced here to get
    // two top-down rows. Each row is 6 bytes padded to 8, so pixel (1, 1) starts at 8 + 3.
    rgb.height = -2;
    rgb.pixels = testing::pad_rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2, 2, 24);
    const Bytes top_down = testing::make_bmp(rgb);
    // Bottom row: a run of two 7s; top row: a literal 1, 2, 3.
    const Bytes rle = rle_bmp(4, 2, 8, {2, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1});
    Bytes cut = testing::make_8bit_bmp(4, 1, {1, 2, 3, 4});
    // Leaves pixels 0 and 1 in the file, so asking for pixel 3 has to give no origin although it
    // lies inside the picture.
    cut.resize(cut.size() - 2);
    // clang-format off
    for (const Case& c : {
             // Bits counted from the byte's lowest, as masks count them.
             Case{"1-bit, top row", one_bit, 9, 0, 4 + 1, 6, 1},
             Case{"1-bit, bottom row", one_bit, 0, 1, 0, 7, 1},
             Case{"1-bit, fourth pixel", one_bit, 3, 1, 0, 4, 1},
             Case{"4-bit, second nibble", four_bit, 1, 1, 0, 0, 4},
             Case{"4-bit, top row", four_bit, 2, 0, 4 + 1, 4, 4},
             Case{"24-bit, top-down", top_down, 1, 1, 8 + 3, 0, 24},
             Case{"run-length run", rle, 1, 1, 0, 0, 0},
             Case{"run-length literal byte", rle, 1, 0, 7, 0, 0},
             Case{"not reached by the codes", rle, 3, 1, -1, 0, 0},
             Case{"past the end of the file", cut, 3, 0, -1, 0, 0},
             Case{"outside the picture", one_bit, 10, 0, -1, 0, 0},
         }) {
        // clang-format on
        SCOPED_TRACE(c.name);
        const DecodedImage image = decode_bmp(c.bytes);
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        const PixelOrigin origin = pixel_origin(image, c.x, c.y);
        EXPECT_EQ(origin.offset, c.offset < 0 ? -1 : image.layout.pixel_offset + c.offset);
        EXPECT_EQ(origin.bit, c.bit);
        EXPECT_EQ(origin.bits, c.bits);
    }
}

// A run-length pixel comes from its whole code: a run's count and value, or
// the literal byte (and, for RLE4, the nibble) that holds it.
TEST(BmpDecoder, PixelSourcesTakeTheWholeCode) {
    // A run gives the two bytes of its code with no bit position, since they make the pixel
    // together. A literal gives a single byte, and for RLE4 the nibble as well: in 0, 4, 0x12,
    // 0x34 pixel 2 is the 3, the high nibble of the byte at offset 3, so bit 4.
    struct Case {
        const char* name;
        int bits;
        Bytes codes;
        // The pixel's column, not its place within the code. In the delta case the position jumps
        // to column 2, so the run of two 6s at offset 4 covers columns 2 and 3. In the last case a
        // run takes column 0 first, so column 2 is the literal's second nibble, the 2 of 0x12.
        std::int64_t x;
        std::int64_t code;  // from the pixels' start
        std::int64_t length;
        int bit, bits_of_pixel;
    };
    // clang-format off
    for (const Case& c : {
             Case{"RLE8 run", 8, {3, 7, 1, 5, 0, 1}, 1, 0, 2, 0, 0},
             Case{"RLE8 literal byte", 8, {1, 7, 0, 3, 9, 4, 5, 0, 0, 1}, 2, 5, 1, 0, 0},
             Case{"RLE8 after a delta", 8, {0, 2, 2, 0, 2, 6, 0, 1}, 3, 4, 2, 0, 0},
             Case{"RLE4 run", 4, {4, 0x12, 0, 1}, 3, 0, 2, 0, 0},
             Case{"RLE4 literal, high nibble", 4, {0, 4, 0x12, 0x34, 0, 1}, 2, 3, 1, 4, 4},
             Case{"RLE4 literal, low nibble", 4, {0, 4, 0x12, 0x34, 0, 1}, 3, 3, 1, 0, 4},
             Case{"RLE4 literal after a run", 4, {1, 0x50, 0, 3, 0x12, 0x30, 0, 1}, 2, 4, 1, 0, 4},
         }) {
        // clang-format on
        SCOPED_TRACE(c.name);
        const Bytes bytes = rle_bmp(4, 1, c.bits, c.codes);
        const DecodedImage image = decode_bmp(bytes);
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        // Unlike pixel_origin, this call is also given the file's bytes, and its answer has a
        // length and, for RLE4 literals, the nibble. They must be the bytes the image was decoded
        // from, or the offsets would point into other data.
        const PixelOrigin source = pixel_source(image, bytes, c.x, 0);
        EXPECT_EQ(source.offset, image.layout.pixel_offset + c.code);
        EXPECT_EQ(source.length, c.length);
        EXPECT_EQ(source.bit, c.bit);
        EXPECT_EQ(source.bits, c.bits_of_pixel);
    }
}

TEST(BmpDecoder, PixelSourcesInTheSuite) {
    const auto read = [](const char* name) {
        return testing::read_bytes(std::string(PELSCAN_BMPSUITE_DIR) + "/" + name);
    };
    // Pixel (5, 5) of the RLE4 picture: the run 09 22 made it.
    const Bytes rle4 = read("q/pal4rletrns.bmp");
    const DecodedImage image = decode_bmp(rle4);
    ASSERT_TRUE(image.decoded);
    const PixelOrigin run = pixel_source(image, rle4, 5, 5);
    // Stops the test unless a two-byte run was found; an origin of -1 would otherwise be used as
    // an index into the file below.
    ASSERT_EQ(run.length, 2);
    EXPECT_EQ(rle4[static_cast<std::size_t>(run.offset)], 0x09);
    EXPECT_EQ(rle4[static_cast<std::size_t>(run.offset) + 1], 0x22);
    // Pixel 3 of a 1-bit row packed from the top bit down is bit 4 of its byte.
    const Bytes one_bit = read("g/pal1.bmp");
    const PixelOrigin packed = pixel_source(decode_bmp(one_bit), one_bit, 3, 0);
    EXPECT_EQ(packed.bit, 4);
    EXPECT_EQ(packed.bits, 1);
    EXPECT_EQ(packed.length, 1);
}

TEST(BmpDecoder, EmbeddedStreamsAreHandedOut) {
    struct Case {
        std::int32_t compression;
        std::optional<std::int32_t> size_image;
        EmbeddedKind kind;
        std::int64_t length;
        const char* description;
    };
    const Bytes stream = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5, 6};
    // A stated size of 6 shortens the stream to 6 bytes, 0 gives everything up to the end of the
    // file, and 1000 is limited to the 10 bytes that are there. The PNG cases carry the same bytes
    // as the JPEG ones, so the kind must come from the compression field and not from the stream's
    // content.
    for (const Case& c : {
             Case{4, std::nullopt, EmbeddedKind::jpeg, 10, "embedded JPEG"},
             Case{5, 6, EmbeddedKind::png, 6, "embedded PNG"},
             Case{5, 0, EmbeddedKind::png, 10, "embedded PNG"},
             Case{4, 1000, EmbeddedKind::jpeg, 10, "embedded JPEG"},
         }) {
        SCOPED_TRACE(c.description);
        BmpFields bmp;
        bmp.header_size = 124;
        bmp.bits = 0;
        bmp.width = 127;
        bmp.height = 64;
        bmp.compression = c.compression;
        bmp.pixels = stream;
        bmp.size_image = c.size_image;
        const DecodedImage image = decode_bmp(testing::make_bmp(bmp));
        // The ten bytes are no complete picture, so nothing is decoded. The kind, offset, length
        // and the header's own size are still filled in, which lets a caller get at the stream.
        EXPECT_FALSE(image.decoded);
        EXPECT_EQ(image.embedded, c.kind);
        EXPECT_EQ(image.embedded_offset, 14 + 124);
        EXPECT_EQ(image.embedded_length, c.length);
        EXPECT_EQ(image.width, 127);
        EXPECT_EQ(image.height, 64);
        EXPECT_EQ(decode_outcome_text(image), c.description);
        EXPECT_TRUE(image.rgba.empty());
    }
}

// A file whose pixels are `stream`, with a header that says width x height.
Bytes carrying(const Bytes& stream, std::int32_t compression, std::int32_t width = 8,
               std::int32_t height = 8) {
    BmpFields bmp;
    bmp.header_size = 124;
    // The bit count is 0 because the embedded stream brings its own pixel format. The default size
    // of 8 x 8 is the header's claim only and need not match the stream.
    bmp.bits = 0;
    bmp.width = width;
    bmp.height = height;
    bmp.compression = compression;
    bmp.pixels = stream;
    return testing::make_bmp(bmp);
}

TEST(BmpDecoder, EmbeddedPicturesAreDecodedAtTheirOwnSize) {
    const DecodedImage png = decode_bmp(carrying(testing::kPng2x1, 5));
    ASSERT_TRUE(png.decoded) << decode_outcome_text(png);
    EXPECT_EQ(png.form, PixelForm::embedded);
    EXPECT_EQ(decode_outcome_text(png), "embedded PNG, 2 x 1");
    // The header says 8 x 8, so these values show that the stream's own size replaces the header's
    // once the stream is decoded.
    EXPECT_EQ(png.width, 2);
    EXPECT_EQ(png.height, 1);
    EXPECT_EQ(png.embedded_width, 2);
    EXPECT_EQ(png.undefined_pixels, 0);
    EXPECT_EQ(png.colour(0), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(png.colour(1), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    // Every pixel comes from the stream as a whole.
    EXPECT_EQ(pixel_origin(png, 1, 0).offset, 14 + 124);

    const DecodedImage jpeg = decode_bmp(carrying(testing::kJpeg8x8, 4));
    ASSERT_TRUE(jpeg.decoded) << decode_outcome_text(jpeg);
    EXPECT_EQ(decode_outcome_text(jpeg), "embedded JPEG, 8 x 8");
    for (std::size_t i = 0; i < jpeg.pixel_count(); ++i) {
        const auto c = jpeg.colour(i);
        // JPEG is lossy and its decoders may round differently, so the colour channels are allowed
        // to be off by 2. Alpha does not come from the stream and must be exactly 255.
        EXPECT_NEAR(c[0], 120, 2);
        EXPECT_NEAR(c[1], 130, 2);
        EXPECT_NEAR(c[2], 140, 2);
        EXPECT_EQ(c[3], 255);
    }
}

TEST(BmpDecoder, EmbeddedStreamsCutShortLeaveTheirLastRowsUndefined) {
    Bytes png = testing::kPng2x1;
    png.resize(png.size() - 20);  // inside the IDAT chunk
    const DecodedImage broken = decode_bmp(carrying(png, 5));
    // The part that states the size comes before the cut, so the picture still counts as decoded
    // with its size known. Both of its pixels are then reported as undefined instead of the whole
    // file being refused.
    ASSERT_TRUE(broken.decoded) << decode_outcome_text(broken);
    EXPECT_EQ(broken.undefined_pixels, 2);
    EXPECT_EQ(broken.colour(0), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

// libjpeg refuses an empty source by jumping out of the call that sets it;
// that jump must land inside the decoder, not in a stale frame.
TEST(BmpDecoder, EmbeddedStreamsTooShortForTheirOwnHeaderAreNotDecoded) {
    const Bytes jpeg_head(testing::kJpeg8x8.begin(), testing::kJpeg8x8.begin() + 20);
    // Twelve bytes cover the 8-byte PNG signature and the length of the first chunk, so the
    // picture's size is never reached. The 20 bytes of JPEG likewise end before a picture can be
    // started.
    const Bytes png_head(testing::kPng2x1.begin(), testing::kPng2x1.begin() + 12);
    for (const auto& [stream, compression] :
         {std::pair{Bytes{}, 4}, std::pair{Bytes{}, 5}, std::pair{Bytes{0xFF}, 4},
          std::pair{jpeg_head, 4}, std::pair{png_head, 5}}) {
        SCOPED_TRACE(::testing::Message()
                     << stream.size() << " bytes, compression " << compression);
        const DecodedImage image = decode_bmp(carrying(stream, compression));
        EXPECT_FALSE(image.decoded);
        // The kind is still reported after a failure, even for an empty stream, as it follows from
        // the compression alone.
        EXPECT_EQ(image.embedded, compression == 4 ? EmbeddedKind::jpeg : EmbeddedKind::png);
        EXPECT_TRUE(image.rgba.empty());
    }
}

TEST(BmpDecoder, EmbeddedStreamsClaimingMoreThanTheyHoldAreRefused) {
    struct Case {
        const Bytes* stream;
        std::int32_t compression;
        const char* description;
    };
    for (const Case& c : {
             Case{&testing::kPngHuge, 5,
                  "embedded PNG of 100000 x 100000 pixels larger than its stream can hold"},
             Case{&testing::kJpegHuge, 4,
                  "embedded JPEG of 60000 x 60000 pixels larger than its stream can hold"},
         }) {
        // At 4 bytes a pixel, 100000 x 100000 would need 40 GB. The claimed size has to be weighed
        // against the stream's length before planes of that size are made, which is why the
        // outcome is its own kind and the RGBA plane stays empty.
        const DecodedImage image = decode_bmp(carrying(*c.stream, c.compression));
        EXPECT_FALSE(image.decoded);
        EXPECT_EQ(image.outcome, DecodeOutcome::embedded_too_large);
        EXPECT_EQ(decode_outcome_text(image), c.description);
        EXPECT_TRUE(image.rgba.empty());
    }
}

using testing::huffman_bmp;
constexpr const char* kEndOfLine = testing::kHuffmanEndOfLine;

TEST(BmpDecoder, HuffmanRunsBecomeIndices) {
    // Stored row 0 (the bottom row): white 3 (1000), black 4 (011), white 3;
    // stored row 1: white 0 (00110101), black 10 (0000100). Rows are not byte-aligned.
    const std::string bits =
        std::string(kEndOfLine) + "1000" + "011" + "1000" + kEndOfLine + "00110101" + "0000100";
    const DecodedImage image = decode_bmp(huffman_bmp(10, 2, bits));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(image.form, PixelForm::huffman1d);
    EXPECT_EQ(image.undefined_pixels, 0);
    // Black is index 1 and white is index 0. The indices are kept top row first, so the row coded
    // second, ten black pixels, leads the expected text.
    const std::string want =
        "1111111111"
        "0001111000";
    std::string got;
    for (std::size_t i = 0; i < image.pixel_count(); ++i) got += char('0' + image.indices[i]);
    EXPECT_EQ(got, want);
    // Each pixel's origin is the first bit of the code that started its run.
    const std::int64_t at = image.layout.pixel_offset;
    // The end-of-line code takes bits 0 to 11 and white 3 takes bits 12 to 15, so the black code
    // starts at bit 16, the first bit of byte 2. The white code after it starts at bit 19, three
    // places lower in the same byte, hence bit 4.
    const PixelOrigin black = pixel_origin(image, 5, 1);  // bits 16-18
    // Bits within the byte counted from its lowest: the stream's first bit is bit 7.
    EXPECT_EQ(black.offset, at + 2);
    EXPECT_EQ(black.bit, 7);
    const PixelOrigin last_white = pixel_origin(image, 9, 1);  // bits 19-22
    EXPECT_EQ(last_white.offset, at + 2);
    EXPECT_EQ(last_white.bit, 4);
    // The top row's white run is empty: its first pixel is the black run's, bits 43-49.
    const PixelOrigin top = pixel_origin(image, 0, 0);
    EXPECT_EQ(top.offset, at + 5);
    EXPECT_EQ(top.bit, 4);
}

TEST(BmpDecoder, BrokenHuffmanStreamsEndThePicture) {
    struct Case {
        const char* what;
        std::string bits;
        // In the second case 3 + 4 pixels are written before the bad code, so 3 remain in that row
        // and 10 in the other. In the third case the early end of line costs 7 pixels, but
        // decoding picks up again and completes the next row.
        std::int64_t undefined;
    };
    for (const Case& c : {
             // Both rows' codes, then nothing: the top row never comes.
             Case{"cut", std::string(kEndOfLine) + "1000" + "011" + "1000", 10},
             // Thirteen bits that are no white code (nor eleven zeros).
             Case{"bad code", std::string(kEndOfLine) + "1000" + "011" + "0000000011111", 13},
             // An end of line after 3 pixels: the row's other 7 stay undefined.
             Case{"short row",
                  std::string(kEndOfLine) + "1000" + kEndOfLine + "1000" + "011" + "1000", 7},
         }) {
        SCOPED_TRACE(c.what);
        const DecodedImage image = decode_bmp(huffman_bmp(10, 2, c.bits));
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        EXPECT_EQ(image.undefined_pixels, c.undefined);
    }
}

TEST(BmpDecoder, HuffmanStreamThatNeverEndsARowStops) {
    // White 0 and black 0 over and over: runs that never move along the row.
    std::string bits = kEndOfLine;
    // Each pair takes 18 bits and adds no pixel, so the loop makes 72000 bits without any progress
    // along the row. The decoder has to stop when the bits run out, since waiting for a full row
    // would never end.
    for (int i = 0; i < 4000; ++i) bits += std::string("00110101") + "0000110111";
    const DecodedImage image = decode_bmp(huffman_bmp(1000, 1000, bits));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(image.undefined_pixels, 1000 * 1000);
    EXPECT_TRUE(image.faults.has(DecodeFaultKind::huffman_end_missing));
}

TEST(BmpDecoder, FilesItCannotDecodeSaySo) {
    // A well-formed file that the cases below damage in one or two fields. The offsets used are 14
    // for the information header's size, 18 for the width, 22 for the height, 28 for the bit count
    // and 30 for the compression.
    const Bytes sound = testing::make_8bit_bmp(4, 2, Bytes(8, 1));
    // The bytes are taken by value, so each case patches its own copy and `sound` stays intact for
    // the next one. Calls can be nested to change two fields.
    const auto with_i32 = [](Bytes bytes, std::size_t at, std::int32_t v) {
        testing::put_i32(bytes, at, v);
        return bytes;
    };
    const auto with_i16 = [](Bytes bytes, std::size_t at, std::int16_t v) {
        testing::put_i16(bytes, at, v);
        return bytes;
    };
    BmpFields masks_cut = direct(32, 1, Bytes(4, 0));
    masks_cut.compression = 3;
    masks_cut.masks = {0xFF0000, 0xFF00, 0xFF};
    Bytes masks_cut_bytes = testing::make_bmp(masks_cut);
    // The three masks follow the 40-byte header at byte 54, 4 bytes each. Keeping 8 of those 12
    // bytes leaves the blue mask out.
    masks_cut_bytes.resize(54 + 8);
    BmpFields huge;
    huge.width = 100000;
    huge.height = 100000;
    huge.palette = testing::sample_palette(256);
    Bytes huge_bytes = testing::make_bmp(huge);
    // Makes the file longer: the headers and table take 1078 bytes, so 970 bytes of pixel data are
    // added. The header's size would need 10^10. Some pixel data is present, so the refusal rests
    // on the proportion and not on an empty pixel area.
    huge_bytes.resize(2048, 0x5A);
    using O = DecodeOutcome;
    struct Case {
        const char* name;
        Bytes bytes;
        const char* description;
        DecodeOutcome outcome;
    };
    // clang-format off
    for (const Case& c : {
             Case{"empty", {}, "no BMP headers", O::no_headers},
             Case{"header size 8", with_i32(sound, 14, 8), "information header of 8 bytes not known", O::unknown_header_size},
             Case{"header cut", Bytes(sound.begin(), sound.begin() + 40), "BITMAPINFOHEADER cut short", O::header_cut_short},
             Case{"width 0", with_i32(sound, 18, 0), "no pixels: width 0, height 2", O::no_pixels},
             Case{"height 0", with_i32(sound, 22, 0), "no pixels: width 4, height 0", O::no_pixels},
             Case{"7 bits", with_i16(sound, 28, 7), "7-bit pixels not decoded", O::bit_count_not_decoded},
             Case{"RLE8 with 4 bits", with_i16(with_i32(sound, 30, 1), 28, 4),
                  "RLE8 with 4-bit pixels not decoded", O::bit_count_mismatch},
             Case{"bit fields of 24 bits", with_i16(with_i32(sound, 30, 3), 28, 24),
                  "BITFIELDS with 24-bit pixels not decoded", O::bit_count_mismatch},
             Case{"CMYK", with_i32(sound, 30, 11), "CMYK not decoded", O::compression_not_decoded},
             Case{"compression 99", with_i32(sound, 30, 99), "compression 99 not decoded", O::compression_not_decoded},
             Case{"masks cut", masks_cut_bytes, "bit masks cut short", O::masks_cut_short},
             Case{"huge in a small file", huge_bytes,
                  "picture of 100000 x 100000 pixels larger than the file can hold", O::larger_than_file},
             Case{"huge run-length picture", rle_bmp(4096, 4096, 8, {0, 1}),
                  "picture of 4096 x 4096 pixels larger than the file can hold", O::larger_than_file},
         }) {
        // clang-format on
        SCOPED_TRACE(c.name);
        const DecodedImage image = decode_bmp(c.bytes);
        EXPECT_FALSE(image.decoded);
        EXPECT_EQ(image.outcome, c.outcome);
        EXPECT_EQ(decode_outcome_text(image), c.description);
        EXPECT_EQ(decode_outcome_text(image), c.description);
        EXPECT_TRUE(image.rgba.empty());
        // A refused file reports width 0 even where its header holds a usable width, such as 4 in
        // the unknown-compression case. This differs from an embedded stream that was not decoded,
        // which keeps the header's size.
        EXPECT_EQ(image.width, 0);
    }
}

// decode_bmp_rows hands each row over once, in the file's order, as decode_bmp has it.
TEST(BmpDecoder, RowsComeInTheFilesOrder) {
    BmpFields top_down = indexed(8, 3, -3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (const Bytes& bytes : {
             testing::make_bmp(indexed(4, 3, 3, {0x12, 0x30, 0x45, 0x60, 0x78, 0x90})),
             testing::make_bmp(top_down),
             rle_bmp(4, 3, 8, {1, 6, 0, 2, 2, 1, 1, 8, 0, 1}),
             testing::make_bmp(direct(24, 2, {1, 2, 3, 4, 5, 6})),
         }) {
        const DecodedImage whole = decode_bmp(bytes);
        ASSERT_TRUE(whole.decoded);
        std::vector<std::int64_t> order;
        // The row callback compares against the complete decode made above. A failing ASSERT in
        // here only leaves the callback for that row, so later rows are still delivered and the
        // order can still be checked afterwards.
        const DecodeReport report = decode_bmp_rows(bytes, [&](const DecodedRow& row) {
            order.push_back(row.y);
            const auto w = static_cast<std::size_t>(whole.width);
            const std::size_t at = whole.pixel_index(0, row.y);
            ASSERT_EQ(row.rgba.size(), 4 * w);
            ASSERT_EQ(row.defined.size(), w);
            for (std::size_t x = 0; x < w; ++x) {
                const std::array<std::uint8_t, 4> kept = whole.colour(at + x);
                EXPECT_TRUE(std::equal(kept.begin(), kept.end(), row.rgba.begin() + 4 * x)) << x;
                EXPECT_EQ(row.defined[x] != 0, whole.defined(at + x)) << x;
            }
            // The index and code-origin parts of a row are present exactly when the full decode
            // keeps those planes; otherwise they are empty, so a caller has to check their size
            // before indexing.
            EXPECT_EQ(row.indices.size(), whole.indices.empty() ? 0 : w);
            EXPECT_EQ(row.rle_origins.size(), whole.rle_origins.empty() ? 0 : w);
        });
        std::vector<std::int64_t> expected;
        for (std::int64_t k = 0; k < whole.height; ++k) {
            // A bottom-up picture of 3 rows is delivered as 2, 1, 0 and a top-down one as 0, 1, 2.
            // This holds for the run-length file as well, including a row its delta only partly
            // fills.
            expected.push_back(whole.layout.top_down ? k : whole.height - 1 - k);
        }
        EXPECT_EQ(order, expected);
        EXPECT_EQ(decode_outcome_text(report), decode_outcome_text(whole));
        EXPECT_EQ(report.undefined_pixels, whole.undefined_pixels);
    }
}

// The undefined pixels are kept as one bit each, counted across rows: widths
// that are not a multiple of 8 (or of 64) put a row's first pixel inside a
// word, and the bits must still fall on the pixels the rows name.
TEST(BmpDecoder, UndefinedPixelsAreOneBitEachAcrossRowEdges) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    for (const std::int32_t width : {1, 7, 9, 63, 64, 65, 130}) {
        // 8-bit, 3 rows, cut a few pixels into the middle row.
        const std::int64_t stride = (width + 3) / 4 * 4;
        Bytes bytes =
            testing::make_8bit_bmp(width, 3, Bytes(static_cast<std::size_t>(3 * width), 7));
        // Removes the whole top row and the middle row except for its first width / 2 bytes. For
        // width 9 that is 24 - 4 = 20 bytes, which leaves 4 pixels of the middle row; for width 1
        // nothing of it is left.
        bytes.resize(bytes.size() - static_cast<std::size_t>(stride + stride - width / 2));
        cases.push_back({"cut 8-bit", bytes});
    }
    // Run-length: a delta skips from the middle of the bottom row into the next.
    cases.push_back({"RLE delta", rle_bmp(13, 3, 8, {5, 4, 0, 2, 3, 1, 2, 9, 0, 1})});
    for (const Case& c : cases) {
        const DecodedImage image = decode_bmp(c.bytes);
        SCOPED_TRACE(std::string(c.name) + " width " + std::to_string(image.width));
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        ASSERT_GT(image.undefined_pixels, 0);
        // One bit per pixel, rounded up to whole 64-bit words: width 130 has 390 pixels and needs
        // 7 words.
        ASSERT_EQ(image.undefined.size(), (image.pixel_count() + 63) / 64);
        std::int64_t rows = 0;
        decode_bmp_rows(c.bytes, [&](const DecodedRow& row) {
            ++rows;
            for (std::size_t x = 0; x < row.defined.size(); ++x) {
                EXPECT_EQ(image.defined(image.pixel_index(static_cast<std::int64_t>(x), row.y)),
                          row.defined[x] != 0)
                    << "(" << x << ", " << row.y << ")";
            }
        });
        EXPECT_EQ(rows, image.height);
        // No bit is set past the last pixel.
        std::int64_t set = 0;
        // Counts the bits in whole words, including those behind the last pixel. As the pixels
        // themselves were compared above, a total above the undefined count would mean that such a
        // spare bit is set.
        for (const std::uint64_t word : image.undefined) set += std::popcount(word);
        EXPECT_EQ(set, image.undefined_pixels);
    }
    // A picture whose every pixel is in the file has no bits at all, and an
    // indexed picture keeps no RGBA.
    const DecodedImage whole = decode_bmp(testing::make_8bit_bmp(9, 2, Bytes(18, 1)));
    // An empty vector stands for "all defined", so code that reads the words directly must check
    // for it first; defined() is the way to ask about a pixel.
    EXPECT_TRUE(whole.undefined.empty());
    EXPECT_TRUE(whole.rgba.empty());
    EXPECT_EQ(whole.indices.size(), 18u);
}

}  // namespace
}  // namespace pelscan

namespace pelscan {
namespace {

// What a check takes from the report.
std::tuple<bool, DecodeOutcome, std::int64_t, std::int64_t, DecodeFaults> findings_of(
    const DecodeReport& r) {
    // Leaves out the pixel planes and the description. Two decodes of one file count as equal here
    // when they reach the same outcome with the same counts and the same faults, offsets included.
    return {r.decoded, r.outcome, r.undefined_pixels, r.out_of_range_pixels, r.faults};
}

// Runs the row-by-row decode for its report only. Both callbacks are empty, so nothing but the
// `colours` argument can make two calls on the same bytes differ.
DecodeReport report_with(const testing::Bytes& bytes, RowColours colours) {
    SpanSource source(bytes);
    return decode_bmp_rows(
        source, [](const DecodeReport&) {}, [](const DecodedRow&) {}, colours);
}

// The check turns faults into findings in the order of their kinds, the
// first of each kind: whatever order the decoder meets them in.
TEST(BmpDecoder, FaultsKeepTheFirstOfEachKindInKindOrder) {
    DecodeFaults faults;
    faults.note(DecodeFaultKind::huffman_overrun, 30);
    faults.note(DecodeFaultKind::index_past_table, 20);
    // A second fault of the same kind is dropped even though its offset, 10, is smaller: the first
    // one noted counts, not the lowest.
    faults.note(DecodeFaultKind::huffman_overrun, 10);
    // Noted without an offset, so it is kept with -1. Since offset() also gives -1 for a kind that
    // was not noted at all, only has() can tell the two apart.
    faults.note(DecodeFaultKind::rle_end_missing);
    const std::vector<DecodeFault> expected = {{DecodeFaultKind::rle_end_missing, -1},
                                               {DecodeFaultKind::index_past_table, 20},
                                               {DecodeFaultKind::huffman_overrun, 30}};
    EXPECT_EQ(std::vector<DecodeFault>(faults.begin(), faults.end()), expected);
    EXPECT_EQ(faults.offset(DecodeFaultKind::huffman_overrun), 30);
    EXPECT_EQ(faults.offset(DecodeFaultKind::rle_overrun), -1);
    EXPECT_FALSE(faults.has(DecodeFaultKind::rle_overrun));
}

// The check decodes without colours: it must find what a full decode finds.
TEST(BmpDecoder, WithoutColoursTheFindingsAreTheSame) {
    std::vector<std::pair<std::string, testing::Bytes>> files;
    for (const char* folder : {"g", "q", "b", "x"}) {
        // With an error code passed in, a folder that cannot be opened gives an empty listing
        // instead of an exception, and the hand-made files below are still compared.
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(
                 std::filesystem::path(PELSCAN_BMPSUITE_DIR) / folder, ignored)) {
            files.emplace_back(e.path().string(), testing::read_bytes(e.path().string()));
        }
    }
    // Stray bits in the second row's last pixel, where a scan that stops early would miss them.
    for (const auto& [bits, masks, stray] :
         {std::tuple<std::int16_t, std::vector<std::uint32_t>, std::uint8_t>{
              16, {0x7C00, 0x03E0, 0x001F}, 0x80},
          {32, {}, 0x01},
          {32, {0xFF0000, 0xFF00, 0xFF}, 0x10},
          {32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0x10}}) {
        testing::BmpFields bmp;
        bmp.width = 3;
        bmp.height = 2;
        bmp.bits = bits;
        // No masks means plain pixels, three masks mean bit fields (3) and four mean bit fields
        // with alpha (6). The fourth case puts its stray value inside the alpha mask, so there it
        // is ordinary alpha and not a fault.
        bmp.compression = masks.empty() ? 0 : (masks.size() == 4 ? 6 : 3);
        bmp.masks = masks;
        // Three 16-bit pixels take 6 bytes, padded to 8; three 32-bit pixels take 12 and need no
        // padding.
        const std::size_t stride = bits == 16 ? 8 : 12;
        // As a 16-bit pixel this fill reads 0x2121, whose bit 15 is clear, so it raises nothing
        // itself. For 32 bits the top byte of every pixel is set to 0 next, for the same reason:
        // the stray byte has to be the only cause of a finding.
        bmp.pixels = testing::Bytes(2 * stride, 0x21);
        if (bits == 32) {
            for (std::size_t i = 3; i < bmp.pixels.size(); i += 4) bmp.pixels[i] = 0;
        }
        // Hits the high byte of the second stored row's third pixel: byte 2 * 2 + 1 = 5 with 16
        // bits, 2 * 4 + 3 = 11 with 32 bits.
        bmp.pixels[stride + (bits == 16 ? 5 : 11)] = stray;
        files.emplace_back(
            std::to_string(bits) + "-bit, " + std::to_string(masks.size()) + " masks",
            testing::make_bmp(bmp));
    }
    for (const auto& [name, bytes] : files) {
        // Files that cannot be decoded are compared too; for them the outcome itself must not
        // depend on whether colours were asked for.
        EXPECT_EQ(findings_of(report_with(bytes, RowColours::none)),
                  findings_of(report_with(bytes, RowColours::rgba)))
            << name;
    }
}

}  // namespace
}  // namespace pelscan
