// Alpha as the headers declare it and as the pixels store it, counted by the
// decoder, and the picture with its alpha taken another way.
#include <gtest/gtest.h>

#include <string>

#include "bitmap/decoding/alpha_picture.hpp"
#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/box_reduction.hpp"
#include "support/alpha_bmp.hpp"
#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using testing::AlphaHeader;
using testing::bgra_row_bmp;
using testing::BmpFields;
using testing::Bytes;

// Offset from the start of the file: 14 bytes of file header, then 52 into the V4 or V5 info
// header, past the red, green and blue masks at 40, 44 and 48. The alphabitfields case reaches the
// same 66 another way: a 40-byte header, then three 4-byte masks.
constexpr std::int64_t kHeaderAlphaMaskAt = 14 + 52;

// Goes through the full decode with colours, so premultiplied_consistent() can be checked on the
// result as well as the counts.
AlphaCensus census_of(const Bytes& bytes) {
    return decode_bmp(bytes).alpha;
}

// 16-bit pixels, one row, little-endian.
Bytes bmp16(std::int32_t compression, std::vector<std::uint32_t> masks,
            const std::vector<std::uint16_t>& pixels) {
    BmpFields bmp;
    // The width follows from the pixel list, so a case cannot state a width that disagrees with
    // its data.
    bmp.width = static_cast<std::int32_t>(pixels.size());
    bmp.height = 1;
    bmp.bits = 16;
    // The cases pass 0 (BI_RGB) with no masks, or 3 (BI_BITFIELDS) with a red, green and blue
    // mask.
    bmp.compression = compression;
    bmp.masks = std::move(masks);
    for (const std::uint16_t p : pixels) {
        // Low byte first: 0x8000 is stored as 00 80, so the top bit that the census looks at lies
        // in the second byte.
        bmp.pixels.push_back(static_cast<std::uint8_t>(p & 0xFF));
        bmp.pixels.push_back(static_cast<std::uint8_t>(p >> 8));
    }
    // BMP rows end on a four-byte boundary: the single pixel 0xFFFF takes two bytes and needs two
    // more, while a row of two pixels is already whole.
    bmp.pixels = testing::pad_rows(bmp.pixels, bmp.width, 1, 16, 0);
    return make_bmp(bmp);
}

// One 24-bit pixel, its row padded.
Bytes one_24bit_pixel() {
    BmpFields bmp;
    bmp.width = 1;
    bmp.height = 1;
    bmp.bits = 24;
    // Three colour bytes and one byte of padding. The last 0 belongs to no pixel, so it must not
    // be counted as an alpha of 0.
    bmp.pixels = {1, 2, 3, 0};
    return make_bmp(bmp);
}

TEST(AlphaCensus, DeclaredAndStoredForEachForm) {
    struct Case {
        const char* name;
        Bytes bytes;
        AlphaDeclared declared;
        // The bits counted as alpha, which may be set though no header declares them: 32-bit
        // BI_RGB still counts 0xFF000000, and 16-bit BI_RGB counts 0x8000. It is 0 where the
        // colours leave no room.
        std::uint32_t mask;
        // File offset of the mask that declares the alpha, or -1 where none is declared.
        std::int64_t declared_at;
        // `none` means there are no bits to count, which differs from `zero`, where the bits exist
        // and all hold 0.
        AlphaValues values;
        // True where no colour exceeds its own pixel's alpha. {0x10, 0x20, 0x30, 0x80} passes; {1,
        // 2, 3, 0} fails, as 1 is already above 0. One failing pixel settles it for the picture,
        // and a picture without room for alpha counts as consistent.
        bool premultiplied;
    };
    const Case cases[] = {
        {"bitfields, mixed, colours within alpha",
         bgra_row_bmp(AlphaHeader::v5_bitfields, {{0x10, 0x20, 0x30, 0x80}, {0, 0, 0, 0}}),
         AlphaDeclared::bitfields, 0xFF000000, kHeaderAlphaMaskAt, AlphaValues::mixed, true},
        {"bitfields, mixed, straight colours",
         bgra_row_bmp(AlphaHeader::v5_bitfields, {{0xFF, 0xFF, 0xFF, 0x40}, {0, 0, 0, 0xFF}}),
         AlphaDeclared::bitfields, 0xFF000000, kHeaderAlphaMaskAt, AlphaValues::mixed, false},
        {"bitfields, all 0", bgra_row_bmp(AlphaHeader::v5_bitfields, {{1, 2, 3, 0}, {0, 0, 0, 0}}),
         AlphaDeclared::bitfields, 0xFF000000, kHeaderAlphaMaskAt, AlphaValues::zero, false},
        {"bitfields, all opaque",
         bgra_row_bmp(AlphaHeader::v5_bitfields, {{1, 2, 3, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}}),
         AlphaDeclared::bitfields, 0xFF000000, kHeaderAlphaMaskAt, AlphaValues::opaque, true},
        {"alphabitfields, mask after the header",
         bgra_row_bmp(AlphaHeader::alphabitfields, {{0, 0, 0, 0}, {5, 5, 5, 0xFF}}),
         AlphaDeclared::alpha_bitfields, 0xFF000000, 14 + 40 + 12, AlphaValues::mixed, true},
        {"V5 alpha mask under BI_RGB, mixed",
         bgra_row_bmp(AlphaHeader::v5_rgb, {{1, 2, 3, 0x80}, {0, 0, 0, 0}}),
         AlphaDeclared::rgb_header, 0xFF000000, kHeaderAlphaMaskAt, AlphaValues::mixed, true},
        {"V5 alpha mask under BI_RGB, all 0", bgra_row_bmp(AlphaHeader::v5_rgb, {{1, 2, 3, 0}}),
         AlphaDeclared::rgb_header, 0xFF000000, kHeaderAlphaMaskAt, AlphaValues::zero, false},
        {"BI_RGB, fourth byte all 0",
         bgra_row_bmp(AlphaHeader::info_rgb, {{1, 2, 3, 0}, {4, 5, 6, 0}}), AlphaDeclared::none,
         0xFF000000, -1, AlphaValues::zero, false},
        {"BI_RGB, fourth byte set",
         bgra_row_bmp(AlphaHeader::info_rgb, {{1, 2, 3, 0x10}, {4, 5, 6, 0}}), AlphaDeclared::none,
         0xFF000000, -1, AlphaValues::mixed, false},
        {"16-bit BI_RGB, top bit set in one", bmp16(0, {}, {0x8000, 0x0001}), AlphaDeclared::none,
         0x8000, -1, AlphaValues::mixed, false},
        {"16-bit 5-6-5, no room", bmp16(3, {0xF800, 0x07E0, 0x001F}, {0xFFFF}), AlphaDeclared::none,
         0, -1, AlphaValues::none, true},
        {"24-bit, no room", one_24bit_pixel(), AlphaDeclared::none, 0, -1, AlphaValues::none, true},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since the expectations below are shared by the
        // whole table.
        SCOPED_TRACE(c.name);
        const AlphaCensus census = census_of(c.bytes);
        EXPECT_EQ(census.declared, c.declared);
        EXPECT_EQ(census.mask, c.mask);
        EXPECT_EQ(census.declared_at, c.declared_at);
        EXPECT_EQ(census.values(), c.values);
        EXPECT_EQ(census.premultiplied_consistent(), c.premultiplied);
        // The check decodes without colours: the same census.
        const DecodeReport plain = decode_bmp_rows(
            c.bytes, [](const DecodeReport&) {}, [](const DecodedRow&) {}, RowColours::none);
        // The row callbacks do nothing: the counts are read from the returned report. Whether the
        // colours fit premultiplied alpha is not compared for this decode.
        EXPECT_EQ(plain.alpha.values(), c.values);
        EXPECT_EQ(plain.alpha.histogram, census.histogram);
    }
}

TEST(AlphaCensus, HistogramBinsByTheHighFourBits) {
    const AlphaCensus census =
        census_of(bgra_row_bmp(AlphaHeader::v5_bitfields, {{0, 0, 0, 0x00},
                                                           {0, 0, 0, 0x0F},
                                                           {0, 0, 0, 0x10},
                                                           {0, 0, 0, 0xFF},
                                                           {0, 0, 0, 0xF0},
                                                           {0, 0, 0, 0x7F}}));
    // The bin is alpha >> 4: 0x00 and 0x0F fall in bin 0, 0x10 in bin 1, 0x7F in bin 7, 0xF0 and
    // 0xFF in bin 15. So bin 15 is not a count of opaque pixels, nor bin 0 of transparent ones.
    const std::array<std::int64_t, kAlphaBins> expected{2, 1, 0, 0, 0, 0, 0, 1,
                                                        0, 0, 0, 0, 0, 0, 0, 2};
    EXPECT_EQ(census.histogram, expected);
    EXPECT_EQ(census.pixels, 6);
}

TEST(AlphaCensus, NarrowMasksCountTheirBitsNotTheScaledValue) {
    // A 10-bit alpha: raw 1 scales to 0 yet is not "all 0"; raw 1023 is opaque.
    BmpFields bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bits = 32;
    bmp.compression = 3;
    bmp.header_size = 124;
    // Ten bits each for red, green and blue, and the top two for alpha, so a raw alpha runs from 0
    // to 3.
    bmp.masks = {0x000003FF, 0x000FFC00, 0x3FF00000, 0xC0000000};
    // Little-endian, so the fourth byte holds the top bits: 0x40 >> 6 is 1 and 0xC0 >> 6 is 3.
    bmp.pixels = {0, 0, 0, 0x40, 0, 0, 0, 0xC0};  // alpha 1 and 3 of 3
    const AlphaCensus census = census_of(make_bmp(bmp));
    // Raw 1 is not zero, and raw 3 is the mask's full value and so opaque. With one pixel of two
    // opaque, the picture is neither all zero nor all opaque.
    EXPECT_EQ(census.zero, 0);
    EXPECT_EQ(census.opaque, 1);
    EXPECT_EQ(census.values(), AlphaValues::mixed);
}

TEST(AlphaCensus, PixelsPastTheEndAreNotCounted) {
    Bytes bytes = bgra_row_bmp(AlphaHeader::v5_bitfields, {{0, 0, 0, 0xFF}, {0, 0, 0, 0}});
    // Each pixel takes four bytes and the row is the end of the file, so dropping two leaves the
    // second pixel half there.
    bytes.resize(bytes.size() - 2);  // the second pixel cut
    const AlphaCensus census = census_of(bytes);
    EXPECT_EQ(census.pixels, 1);
    // The cut pixel had alpha 0: had it been counted, the values would be mixed.
    EXPECT_EQ(census.values(), AlphaValues::opaque);
}

// The suite's pictures with room for alpha: where alpha is declared and what the pixels hold.
TEST(AlphaCensus, SuiteFiles) {
    struct Case {
        const char* file;
        const char* declared;
        const char* values;
    };
    // In the second column "none" means that no alpha mask is declared; in the third it means that
    // the pixels have no bits left for one. A file can be "none" and "mixed" at once, when
    // undeclared bits are set.
    const Case cases[] = {
        {"g/rgb16.bmp", "none", "zero"},
        {"g/rgb16bfdef.bmp", "none", "zero"},
        {"g/rgb16-565.bmp", "none", "none"},
        {"g/rgb16-565pal.bmp", "none", "none"},
        {"g/rgb32.bmp", "none", "zero"},
        {"g/rgb32bf.bmp", "none", "zero"},
        {"g/rgb32bfdef.bmp", "none", "zero"},
        {"q/rgb16-231.bmp", "none", "zero"},
        {"q/rgb16-3103.bmp", "none", "none"},
        {"q/rgb16faketrns.bmp", "none", "mixed"},
        {"q/rgb32-111110.bmp", "none", "none"},
        {"q/rgb32-7187.bmp", "none", "none"},
        {"q/rgb32-xbgr.bmp", "none", "zero"},
        {"q/rgb32fakealpha.bmp", "none", "mixed"},
        {"q/rgb32h52.bmp", "none", "zero"},
        {"q/rgba16-1924.bmp", "bitfields", "mixed"},
        {"q/rgba16-4444.bmp", "bitfields", "mixed"},
        {"q/rgba16-5551.bmp", "bitfields", "mixed"},
        {"q/rgba32-1010102.bmp", "bitfields", "mixed"},
        {"q/rgba32-61754.bmp", "bitfields", "mixed"},
        {"q/rgba32-81284.bmp", "bitfields", "mixed"},
        {"q/rgba32.bmp", "bitfields", "mixed"},
        {"q/rgba32abf.bmp", "alphabitfields", "mixed"},
        {"q/rgba32h56.bmp", "bitfields", "mixed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes bytes = testing::read_bytes(std::string(PELSCAN_BMPSUITE_DIR) + "/" + c.file);
        const AlphaCensus census = census_of(bytes);
        // Compared as text, so the test also pins the words that the two key functions return.
        EXPECT_STREQ(alpha_declared_key(census.declared), c.declared);
        EXPECT_STREQ(alpha_values_key(census.values()), c.values);
    }
}

using Rgba = std::array<std::uint8_t, 4>;

// Groups the bytes by pixel, so that a mismatch shows whole pixels. The buffer must hold at least
// 4 * count bytes; nothing here checks it.
std::vector<Rgba> pixels_of(const std::uint8_t* rgba, std::size_t count) {
    std::vector<Rgba> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]};
    }
    return out;
}

// Each mode on a small picture, through the window's whole picture and
// through render's reduction (at full size): the same exact pixels.
TEST(AlphaMode, EachModeGivesItsPixels) {
    // Blue, green, red, fourth byte; BI_RGB with a V5 alpha mask, so that
    // automatic keeps today's opaque picture.
    const Bytes rgb = bgra_row_bmp(
        AlphaHeader::v5_rgb,
        {{0x40, 0x20, 0x10, 0x80}, {0x10, 0x20, 0x30, 0x00}, {0xC8, 0x64, 0x32, 0xFF}});
    const Bytes declared = bgra_row_bmp(AlphaHeader::v5_bitfields, {{0x40, 0x20, 0x10, 0x80}});
    struct Case {
        const char* name;
        // A reference to `rgb` or `declared` above, both of which outlive the table.
        const Bytes& bytes;
        AlphaMode mode;
        std::vector<Rgba> expected;
    };
    // Expected pixels are red, green, blue, alpha, the reverse colour order of the input rows. At
    // alpha 0 `use` keeps the stored colours, while `premultiplied` gives 0 for all four, there
    // being no alpha to divide by. At alpha 255 both leave the colours unchanged.
    const Case cases[] = {
        {"automatic, BI_RGB",
         rgb,
         AlphaMode::automatic,
         {{0x10, 0x20, 0x40, 255}, {0x30, 0x20, 0x10, 255}, {0x32, 0x64, 0xC8, 255}}},
        {"ignore, BI_RGB",
         rgb,
         AlphaMode::ignore,
         {{0x10, 0x20, 0x40, 255}, {0x30, 0x20, 0x10, 255}, {0x32, 0x64, 0xC8, 255}}},
        {"use, BI_RGB",
         rgb,
         AlphaMode::use,
         {{0x10, 0x20, 0x40, 0x80}, {0x30, 0x20, 0x10, 0}, {0x32, 0x64, 0xC8, 255}}},
        // c * 255 / a rounded: 16 -> 32, 32 -> 64, 64 -> 128 at alpha 128.
        {"premultiplied, BI_RGB",
         rgb,
         AlphaMode::premultiplied,
         {{32, 64, 128, 0x80}, {0, 0, 0, 0}, {0x32, 0x64, 0xC8, 255}}},
        {"automatic, bitfields", declared, AlphaMode::automatic, {{0x10, 0x20, 0x40, 0x80}}},
        {"ignore, bitfields", declared, AlphaMode::ignore, {{0x10, 0x20, 0x40, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = std::make_shared<const DecodedImage>(decode_bmp(c.bytes));
        const auto shown = picture_with_alpha(image, c.bytes, c.mode);
        // Stops the test on a null picture, which the next line would dereference.
        ASSERT_TRUE(shown);
        EXPECT_EQ(pixels_of(shown->rgba.data(), c.expected.size()), c.expected);
        SpanSource source(c.bytes);
        // The limits of 100 by 100 are far above the one-row pictures here, so nothing is averaged
        // and the pixels can be compared exactly.
        const ReducedPicture reduced = decode_reduced(source, 100, 100, kFirstBitmap, c.mode);
        EXPECT_EQ(pixels_of(reduced.rgba.data(), c.expected.size()), c.expected);
    }
}

TEST(AlphaMode, AutomaticAndIndexedPicturesAreLeftAsTheyAre) {
    const Bytes indexed = testing::make_8bit_bmp(2, 1, {1, 2});
    const auto image = std::make_shared<const DecodedImage>(decode_bmp(indexed));
    // Compares the shared pointers, not the pixels: the very same image must come back, without a
    // copy. The bytes of an 8-bit picture are palette indices, so even `use` finds no alpha to
    // apply.
    EXPECT_EQ(picture_with_alpha(image, indexed, AlphaMode::use), image);
    const Bytes rgb = bgra_row_bmp(AlphaHeader::info_rgb, {{1, 2, 3, 4}});
    const auto direct = std::make_shared<const DecodedImage>(decode_bmp(rgb));
    // Here the picture does have a fourth byte, and it is the automatic mode that must hand back
    // the decoded image itself.
    EXPECT_EQ(picture_with_alpha(direct, rgb, AlphaMode::automatic), direct);
}

TEST(AlphaMode, Names) {
    EXPECT_EQ(alpha_mode_named("auto"), AlphaMode::automatic);
    EXPECT_EQ(alpha_mode_named("ignore"), AlphaMode::ignore);
    EXPECT_EQ(alpha_mode_named("use"), AlphaMode::use);
    EXPECT_EQ(alpha_mode_named("premultiplied"), AlphaMode::premultiplied);
    // Names are matched by exact case, and an unknown one gives no mode instead of falling back to
    // automatic.
    EXPECT_EQ(alpha_mode_named("Use"), std::nullopt);
    EXPECT_EQ(alpha_mode_named(""), std::nullopt);
}

}  // namespace
}  // namespace pelscan
