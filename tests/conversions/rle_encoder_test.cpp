// The run-length encoders: the codes of hand-made rows, and whole pictures
// that the decoder reads back pixel for pixel with no fault the check finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/rgba_word.hpp"
#include "conversions/bmp_encoder.hpp"
#include "conversions/rle_encoder.hpp"
#include "reports/check_report.hpp"

namespace pelscan {
namespace {

using Codes = std::vector<std::uint8_t>;

// An empty `defined` means that every pixel is to be drawn; otherwise it holds one entry a pixel,
// 0 for a skipped one. `out` starts empty, so it ends up with the codes of this row alone, without
// an end-of-line code.
Codes codes_of(const Codes& indices, bool four_bit, const Codes& defined = {}) {
    Codes out;
    encode_rle_row(indices, defined, four_bit, out);
    return out;
}

// A pair (n, index) is a run. After a 0 byte, 0, 1 and 2 mean end of line, end of bitmap and
// delta, so a literal run needs at least 3 pixels. In the first case 1 2 3 4 would take 8 bytes as
// runs and takes 6 as a literal; in the case of pairs, runs take 6 bytes and a literal 8.
TEST(RleRowCodes, RepeatedAndLiteralRunsWhicheverIsShorter) {
    struct Case {
        const char* what;
        bool four_bit;
        Codes indices;
        // Where this is 0 the index is ignored. A delta is 0, 2, then the steps right and down;
        // the second is 0 here, as a row never moves to another.
        Codes defined;
        Codes codes;
    };
    const Case cases[] = {
        {"a row that ends in a run", false, {1, 2, 3, 4, 5, 5, 5, 5}, {}, {0, 4, 1, 2, 3, 4, 4, 5}},
        {"a single pixel", false, {9}, {}, {1, 9}},
        {"two pixels: too few for a literal run", false, {1, 2}, {}, {1, 1, 1, 2}},
        {"an odd literal run is padded to a 16-bit boundary",
         false,
         {1, 2, 3, 4, 5},
         {},
         {0, 5, 1, 2, 3, 4, 5, 0}},
        {"pairs: as runs, a literal would be no shorter",
         false,
         {1, 1, 2, 2, 3, 3},
         {},
         {2, 1, 2, 2, 2, 3}},
        {"RLE4: two colours taking turns are one run", true, {1, 2, 1, 2, 1}, {}, {5, 0x12}},
        {"RLE4: an odd literal run",
         true,
         {1, 2, 3, 4, 5, 6, 7},
         {},
         {0, 7, 0x12, 0x34, 0x56, 0x70}},
        {"RLE4: literal data padded to a 16-bit boundary",
         true,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {},
         {0, 10, 0x12, 0x34, 0x56, 0x78, 0x9A, 0}},
        {"skipped pixels inside a row: a delta",
         false,
         {1, 1, 1, 0, 0, 2, 2, 2},
         {1, 1, 1, 0, 0, 1, 1, 1},
         {3, 1, 0, 2, 2, 0, 3, 2}},
        {"skipped pixels at the end of a row: nothing",
         false,
         {1, 1, 1, 0, 0},
         {1, 1, 1, 0, 0},
         {3, 1}},
        {"skipped pixels at the start of a row",
         true,
         {0, 0, 3, 3, 3},
         {0, 0, 1, 1, 1},
         {0, 2, 2, 0, 3, 0x33}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes_of(c.indices, c.four_bit, c.defined), c.codes) << c.what;
}

// 600 pixels are 255 + 255 + 90. With only the first and last defined, 598 lie between them: 255 +
// 255 + 88. The skipped pixels have the same index as the drawn ones, which shows that they join
// no run.
TEST(RleRowCodes, LongRunsAndLongSkipsAreSplitAt255) {
    const Codes same(600, 7);
    EXPECT_EQ(codes_of(same, false), (Codes{255, 7, 255, 7, 90, 7}));
    Codes defined(600, 0);
    defined[0] = 1;
    defined[599] = 1;
    EXPECT_EQ(codes_of(same, false, defined),
              (Codes{1, 7, 0, 2, 255, 0, 0, 2, 255, 0, 0, 2, 88, 0, 1, 7}));
}

TEST(RleRowCodes, SkipsThatEndARowCanBeDeltasUpToItsLastPixel) {
    const Codes row = {4, 4, 4, 0, 0, 0, 0};
    const Codes defined = {1, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(codes_of(row, false, defined), (Codes{3, 4}));
    Codes out;
    // The last argument asks for the skips at the row's end to be written out. Four pixels are
    // skipped, yet the delta is 3: from column 3 it lands on column 6, the last one. A delta of 4
    // would leave the row.
    encode_rle_row(row, defined, false, out, false);
    EXPECT_EQ(out, (Codes{3, 4, 0, 2, 3, 0}));  // the end-of-line code skips the last
}

TEST(RleRowCodes, NoTwoPixelsAlikeTakeLiteralRuns) {
    Codes row(300);
    // The cast wraps from 255 to 0 at pixel 256, which still leaves no two neighbours alike.
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i);
    const Codes codes = codes_of(row, false);
    // 255 and 45 pixels as literal runs (the second padded), instead of 600 bytes of runs.
    EXPECT_EQ(codes.size(), 2u + 255 + 1 + 2 + 45 + 1);
}

using Colours = std::vector<std::uint32_t>;

// The counterpart of `codes_of` for 24 bits: it takes colour words in place of indices, and an
// empty `defined` again means that all pixels are drawn.
Codes rle24_codes_of(const Colours& colours, const Codes& defined = {}) {
    Codes out;
    encode_rle24_row(colours, defined, out);
    return out;
}

// Colours named by one number each, stored as blue, green, red n, n+1, n+2.
std::uint32_t tone(std::uint8_t n) {
    // rgba_word takes red first, so n goes last to be stored first. The casts wrap, so tone(255)
    // is stored as 255, 0, 1 and the 256 tones all differ.
    return rgba_word(static_cast<std::uint8_t>(n + 2), static_cast<std::uint8_t>(n + 1), n, 255);
}

// A run costs 4 bytes whatever its length, a literal 2 + 3n and a byte of padding if n is odd.
// Three unlike pixels cost 12 bytes either way, and the tie goes to runs; four cost 16 as runs and
// 14 as a literal, so four is the shortest literal that pays.
TEST(Rle24RowCodes, TriplesInRunsAndLiteralsPaddedToEvenLengths) {
    const std::uint32_t a = tone(0x10);
    const std::uint32_t b = tone(0x20);
    const std::uint32_t c = tone(0x30);
    const std::uint32_t d = tone(0x40);
    struct Case {
        const char* what;
        Colours colours;
        Codes defined;
        Codes codes;
    };
    const Case cases[] = {
        {"a run: a count and one triple", {a, a, a, a}, {}, {4, 0x10, 0x11, 0x12}},
        {"a single pixel is a run of one", {b}, {}, {1, 0x20, 0x21, 0x22}},
        {"two pixels: runs of one, too few for a literal",
         {a, b},
         {},
         {1, 0x10, 0x11, 0x12, 1, 0x20, 0x21, 0x22}},
        {"three pixels: runs, as long as a literal with its padding",
         {a, b, c},
         {},
         {1, 0x10, 0x11, 0x12, 1, 0x20, 0x21, 0x22, 1, 0x30, 0x31, 0x32}},
        {"an even literal needs no padding",
         {a, b, c, d},
         {},
         {0, 4, 0x10, 0x11, 0x12, 0x20, 0x21, 0x22, 0x30, 0x31, 0x32, 0x40, 0x41, 0x42}},
        {"an odd literal: 15 bytes of triples and a byte of padding",
         {a, b, c, d, a},
         {},
         {0, 5, 0x10, 0x11, 0x12, 0x20, 0x21, 0x22, 0x30, 0x31, 0x32, 0x40, 0x41, 0x42, 0x10, 0x11,
          0x12, 0}},
        {"a literal, then a run",
         {a, b, c, d, a, a, a},
         {},
         {0, 4, 0x10, 0x11, 0x12, 0x20, 0x21, 0x22, 0x30, 0x31, 0x32, 0x40, 0x41, 0x42, 3, 0x10,
          0x11, 0x12}},
        {"pairs: as runs, a literal would be longer",
         {a, a, b, b},
         {},
         {2, 0x10, 0x11, 0x12, 2, 0x20, 0x21, 0x22}},
        {"alpha is not stored, so it splits no run",
         {a, a & 0x00FFFFFF, a},
         {},
         {3, 0x10, 0x11, 0x12}},
        {"skipped pixels inside a row: a delta",
         {a, a, 0, 0, 0, b},
         {1, 1, 0, 0, 0, 1},
         {2, 0x10, 0x11, 0x12, 0, 2, 3, 0, 1, 0x20, 0x21, 0x22}},
        {"skipped pixels at the start of a row", {0, b}, {0, 1}, {0, 2, 1, 0, 1, 0x20, 0x21, 0x22}},
        {"skipped pixels at the end of a row: nothing",
         {c, 0, 0},
         {1, 0, 0},
         {1, 0x30, 0x31, 0x32}},
    };
    for (const Case& k : cases) EXPECT_EQ(rle24_codes_of(k.colours, k.defined), k.codes) << k.what;
}

TEST(Rle24RowCodes, LongRunsLiteralsAndSkipsAreSplitAt255) {
    EXPECT_EQ(rle24_codes_of(Colours(300, tone(1))), (Codes{255, 1, 2, 3, 45, 1, 2, 3}));
    Colours ramp(300);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = tone(static_cast<std::uint8_t>(i));
    const Codes codes = rle24_codes_of(ramp);
    // 255 pixels (765 bytes, padded) and 45 (135 bytes, padded).
    ASSERT_EQ(codes.size(), 2u + 765 + 1 + 2 + 135 + 1);
    // The first literal takes 2 + 765 + 1 = 768 bytes, so the second starts at 768. Without the
    // padding byte its count would be read from the wrong place.
    EXPECT_EQ((Codes{codes[0], codes[1]}), (Codes{0, 255}));
    EXPECT_EQ((Codes{codes[768], codes[769]}), (Codes{0, 45}));
    Codes defined(600, 0);
    // Only pixel 599 is drawn, so 599 are skipped before it: 255 + 255 + 89.
    defined[599] = 1;
    EXPECT_EQ(rle24_codes_of(Colours(600, tone(7)), defined),
              (Codes{0, 2, 255, 0, 0, 2, 255, 0, 0, 2, 89, 0, 1, 7, 8, 9}));
}

// An indexed picture as the decoder gives one, with undefined pixels where
// `defined` is 0.
DecodedImage indexed_picture(std::int64_t width, const Codes& indices, const Codes& defined,
                             int colours) {
    DecodedImage image;
    image.decoded = true;
    image.width = width;
    // The number of indices must be a multiple of the width; a remainder would be cut off and the
    // last pixels belong to no row.
    image.height = static_cast<std::int64_t>(indices.size()) / width;
    image.indices = LargeArray<std::uint8_t>(indices.size());
    std::copy(indices.begin(), indices.end(), image.indices.begin());
    for (int i = 0; i < colours; ++i) {
        // The entries all differ, and `rle_choice` builds the same ones. The two must stay alike,
        // as the indices are written against the palette of the choice.
        image.palette[static_cast<std::size_t>(i)] =
            rgba_word(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 0x40, 255);
    }
    if (!defined.empty()) {
        // One bit a pixel, rounded up to whole 64-bit words: 64 pixels take one word, 65 take two.
        // With no `defined` the array stays empty, and all pixels count as defined.
        image.undefined = LargeArray<std::uint64_t>((indices.size() + 63) / 64);
        for (std::size_t i = 0; i < defined.size(); ++i) {
            // The sense turns round here: a set bit marks a pixel that is not defined. Pixel 70 is
            // bit 6 of word 1. The 1 has to be 64 bits wide, as shifts go up to 63.
            if (defined[i] == 0) image.undefined[i / 64] |= std::uint64_t{1} << (i % 64);
        }
    }
    return image;
}

FormChoice rle_choice(int bits, int colours) {
    FormChoice choice;
    choice.form.header = FormHeader::info;
    choice.form.bits = bits;
    choice.form.compression = FormCompression::rle;
    choice.form.palette_size = colours;
    // The tests compare indices and not just colours, so the encoder must not renumber them.
    choice.keep_indices = true;
    for (int i = 0; i < colours; ++i) {
        choice.palette.push_back(
            rgba_word(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 0x40, 255));
    }
    return choice;
}

TEST(RleEncoder, RandomPicturesReadBackWholeAndSound) {
    // The seed is fixed, so a picture that fails comes back on the next run.
    std::mt19937 random(20261215);
    for (const int bits : {4, 8}) {
        const int colours = 1 << bits;
        // 255, 256 and 257 lie around the longest run a count byte can hold, and 600 needs more
        // than two. The small and odd widths try rows too short for literals and, with 4 bits, a
        // last byte that is half used.
        for (const std::int64_t width : {1, 2, 3, 7, 255, 256, 257, 600}) {
            for (const int kind : {0, 1, 2}) {  // noise, runs, runs with skips
                const std::int64_t height = 5;
                Codes indices(static_cast<std::size_t>(width * height));
                Codes defined(indices.size(), 1);
                std::uint8_t colour = 0;
                for (std::size_t i = 0; i < indices.size(); ++i) {
                    // In the kinds with runs the colour changes at one pixel in nine on average.
                    // It carries over from row to row, so runs also meet the end of a row and have
                    // to be split there.
                    if (kind == 0 || random() % 9 == 0) {
                        colour =
                            static_cast<std::uint8_t>(random() % static_cast<unsigned>(colours));
                    }
                    indices[i] = colour;
                    if (kind == 2 && random() % 7 == 0) defined[i] = 0;
                }
                if (kind != 2) defined.clear();
                const DecodedImage source = indexed_picture(width, indices, defined, colours);
                const EncodedBmp encoded =
                    encode_bmp(source, rle_choice(bits, colours), false, false);
                const DecodedImage back = decode_bmp(encoded.bytes);
                SCOPED_TRACE(std::to_string(bits) + " bits, width " + std::to_string(width) +
                             ", kind " + std::to_string(kind));
                ASSERT_TRUE(back.decoded);
                // Skipped pixels are the one fault, and the check takes them for a fact.
                for (const DecodeFault& fault : back.faults) {
                    EXPECT_EQ(fault.kind, DecodeFaultKind::rle_pixels_undefined);
                }
                // Asking the data and not `kind` matters for narrow pictures: at width 1 there are
                // 5 pixels, and chance may skip none of them. A cleared `defined` finds nothing
                // and counts as no skips.
                const bool skips = std::find(defined.begin(), defined.end(), 0) != defined.end();
                EXPECT_EQ(back.faults.empty(), !skips);
                for (std::size_t i = 0; i < indices.size(); ++i) {
                    // ASSERT ends the test at the first wrong pixel; one slip in a row would
                    // otherwise report every pixel after it. The index of a skipped pixel is not
                    // compared, since the file does not hold it.
                    ASSERT_EQ(back.defined(i), source.defined(i)) << "pixel " << i;
                    if (source.defined(i)) {
                        ASSERT_EQ(back.indices[i], indices[i]) << "pixel " << i;
                    }
                }
                // The loop reads a member of the temporary report, which keeps the whole report
                // alive until the loop ends.
                for (const Finding& f : check_bmp(encoded.bytes).findings) {
                    EXPECT_EQ(f.kind().severity, Severity::info) << f.kind().name;
                }
            }
        }
    }
}

// A direct-colour picture as the decoder gives one, with undefined pixels
// (0,0,0,0) where `defined` is 0.
DecodedImage colour_picture(std::int64_t width, const Colours& colours, const Codes& defined) {
    DecodedImage image;
    image.decoded = true;
    image.width = width;
    image.height = static_cast<std::int64_t>(colours.size()) / width;
    image.rgba = LargeArray<std::uint8_t>(4 * colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // A skipped pixel is stored as 0 whatever `colours` holds for it. The colour comparison of
        // the round trip can then include skipped pixels.
        const std::uint32_t word = defined.empty() || defined[i] != 0 ? colours[i] : 0;
        std::memcpy(&image.rgba[4 * i], &word, 4);
    }
    if (!defined.empty()) {
        image.undefined = LargeArray<std::uint64_t>((colours.size() + 63) / 64);
        for (std::size_t i = 0; i < defined.size(); ++i) {
            if (defined[i] == 0) image.undefined[i / 64] |= std::uint64_t{1} << (i % 64);
        }
    }
    return image;
}

FormChoice rle24_choice() {
    FormChoice choice;
    // Compression 4 means RLE24 only in an OS/2 2.x header; in Windows headers the same number
    // stands for JPEG. There is no palette to set, as the codes hold the colours themselves.
    choice.form.header = FormHeader::os2;
    choice.form.bits = 24;
    choice.form.compression = FormCompression::rle;
    return choice;
}

TEST(RleEncoder, Rle24PicturesReadBackWholeAndSound) {
    std::mt19937 random(20261216);
    // Width 4 is here because four pixels are the shortest literal that beats runs.
    for (const std::int64_t width : {1, 2, 3, 4, 255, 256, 257, 600}) {
        for (const int kind : {0, 1, 2}) {  // noise, runs, runs with skips
            const std::int64_t height = 4;
            Colours colours(static_cast<std::size_t>(width * height));
            Codes defined(colours.size(), 1);
            std::uint32_t colour = rgba_word(0, 0, 0, 255);
            for (std::size_t i = 0; i < colours.size(); ++i) {
                if (kind == 0 || random() % 9 == 0) {
                    colour = rgba_word(static_cast<std::uint8_t>(random()),
                                       static_cast<std::uint8_t>(random()),
                                       static_cast<std::uint8_t>(random()), 255);
                }
                colours[i] = colour;
                if (kind == 2 && random() % 7 == 0) defined[i] = 0;
            }
            if (kind != 2) defined.clear();
            const DecodedImage source = colour_picture(width, colours, defined);
            const EncodedBmp encoded = encode_bmp(source, rle24_choice(), false, false);
            const DecodedImage back = decode_bmp(encoded.bytes);
            SCOPED_TRACE("width " + std::to_string(width) + ", kind " + std::to_string(kind));
            ASSERT_TRUE(back.decoded);
            // Matching pixels alone would not show that the runs were used: an uncompressed 24-bit
            // file would give them too.
            EXPECT_EQ(pixel_form_traits(back.form).pixel_bits, 24);
            EXPECT_TRUE(pixel_form_traits(back.form).run_length());
            for (const DecodeFault& fault : back.faults) {
                EXPECT_EQ(fault.kind, DecodeFaultKind::rle_pixels_undefined);
            }
            for (std::size_t i = 0; i < colours.size(); ++i) {
                ASSERT_EQ(back.defined(i), source.defined(i)) << "pixel " << i;
                // Unlike the indexed test, this compares skipped pixels as well: both sides give 0
                // for them.
                ASSERT_EQ(back.colour(i), source.colour(i)) << "pixel " << i;
            }
            for (const Finding& f : check_bmp(encoded.bytes).findings) {
                EXPECT_EQ(f.kind().severity, Severity::info) << f.kind().name;
            }
        }
    }
}

// The whole file of a small picture, byte for byte: an OS/2 2.x header with
// compression 4, and the codes bottom row first.
TEST(RleEncoder, Rle24FileBytes) {
    const std::uint32_t a = tone(0x10);
    const std::uint32_t b = tone(0x20);
    const std::uint32_t c = tone(0x30);
    const std::uint32_t d = tone(0x40);
    const std::uint32_t e = tone(0x50);
    // Top row a a a x x (x skipped); bottom row a b c d e.
    const DecodedImage source =
        colour_picture(5, {a, a, a, 0, 0, a, b, c, d, e}, {1, 1, 1, 0, 0, 1, 1, 1, 1, 1});
    const EncodedBmp encoded = encode_bmp(source, rle24_choice(), false, false);
    const Codes codes = {0,    5,    0x10, 0x11, 0x12, 0x20, 0x21, 0x22, 0x30, 0x31,  // a b c d e,
                         0x32, 0x40, 0x41, 0x42, 0x50, 0x51, 0x52, 0,                 // padded
                         0,    0,                                                     // end of line
                         3,    0x10, 0x11, 0x12,                                      // a a a
                         0,    1};  // end of bitmap
    ASSERT_EQ(encoded.bytes.size(), 14u + 64 + codes.size());
    const auto u32_at = [&](std::size_t at) {
        // Each byte is widened to 32 unsigned bits before the shift; as a plain int, a high byte
        // moved up by 24 would reach the sign bit.
        return std::uint32_t{encoded.bytes[at]} | std::uint32_t{encoded.bytes[at + 1]} << 8 |
               std::uint32_t{encoded.bytes[at + 2]} << 16 |
               std::uint32_t{encoded.bytes[at + 3]} << 24;
    };
    EXPECT_EQ(u32_at(2), encoded.bytes.size());  // bfSize
    EXPECT_EQ(u32_at(10), 14u + 64);             // bfOffBits
    EXPECT_EQ(u32_at(14), 64u);                  // the OS/2 2.x header's size
    EXPECT_EQ(u32_at(18), 5u);                   // width
    EXPECT_EQ(u32_at(22), 2u);                   // height, bottom-up
    // Two 16-bit fields are read as one value: the planes are the low half, the bit count the high
    // one.
    EXPECT_EQ(u32_at(26), 1u | (24u << 16));     // planes, bits
    EXPECT_EQ(u32_at(30), 4u);                   // RLE24
    EXPECT_EQ(u32_at(34), codes.size());         // the codes' size
    EXPECT_EQ(Codes(encoded.bytes.begin() + 78, encoded.bytes.end()), codes);
}

// A wide picture whose rows are nearly all skipped: end-of-line codes alone
// would make more pixels than the decoder trusts so few codes to make, so the
// skips become deltas and the file reads back whole.
TEST(RleEncoder, RowsMostlySkippedStillReadBack) {
    const std::int64_t width = 60000;
    Codes indices(static_cast<std::size_t>(width * 3), 0);
    Codes defined(indices.size(), 0);
    // Pixel 5 is in the top row, which the file stores last, so the decoder has to come through
    // two empty rows before it finds the only pixel drawn. Spelled out as deltas, an empty row of
    // 60,000 takes 236 of them, 944 bytes: 235 of 255 and one of 74, which ends on the last pixel.
    defined[5] = 1;
    indices[5] = 3;
    const DecodedImage source = indexed_picture(width, indices, defined, 4);
    const EncodedBmp encoded = encode_bmp(source, rle_choice(8, 4), false, false);
    const DecodedImage back = decode_bmp(encoded.bytes);
    // The outcome is printed because a refusal to decode is what this test looks for, and the flag
    // alone would not tell the reason.
    ASSERT_TRUE(back.decoded) << static_cast<int>(back.outcome);
    EXPECT_TRUE(back.defined(5));
    EXPECT_EQ(back.indices[5], 3);
    // All 180,000 pixels but one: the skips written as deltas must still count as undefined and
    // not turn into colour 0.
    EXPECT_EQ(back.undefined_pixels, width * 3 - 1);
}

}  // namespace
}  // namespace pelscan
