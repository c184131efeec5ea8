// The decoder over every bmpsuite file and hand-made broken files: a defined
// answer every time, the same from every entry point, and nothing allocated
// beyond what the file justifies.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "allocation_watch.hpp"
#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/box_reduction.hpp"
#include "bitmap/decoding/decode_outcome_text.hpp"
#include "bitmap/decoding/pixel_byte_map.hpp"
#include "bitmap/files/byte_source.hpp"
#include "support/bmp_writer.hpp"
#include "support/embedded_streams.hpp"

namespace pelscan::testing {
namespace {

// What every answer promises, whatever the bytes.
void expect_consistent(std::span<const std::uint8_t> bytes) {
    const DecodedImage image = decode_bmp(bytes);
    EXPECT_FALSE(decode_outcome_text(image).empty());
    if (!image.decoded) {
        EXPECT_TRUE(image.rgba.empty());
        EXPECT_TRUE(image.indices.empty());
        EXPECT_TRUE(image.undefined.empty());
        if (image.embedded != EmbeddedKind::none) {
            EXPECT_GE(image.embedded_offset, 0);
            EXPECT_LE(image.embedded_offset + image.embedded_length,
                      static_cast<std::int64_t>(bytes.size()));
        }
        return;
    }
    const auto pixels = static_cast<std::size_t>(image.width * image.height);
    // An indexed picture keeps its indices, another its RGBA, never both.
    ASSERT_EQ(image.pixel_count(), pixels);
    // Exactly one store may be filled; a decoded picture with both empty fails as well. ASSERT
    // leaves the function here, because the loops below index these stores by pixel.
    ASSERT_NE(image.indices.empty(), image.rgba.empty());
    EXPECT_TRUE(image.indices.empty() || image.indices.size() == pixels);
    EXPECT_TRUE(image.rgba.empty() || image.rgba.size() == 4 * pixels);
    // One bit per pixel, packed 64 to an element and rounded up: 65 pixels need (65 + 63) / 64 = 2
    // elements.
    EXPECT_TRUE(image.undefined.empty() || image.undefined.size() == (pixels + 63) / 64);
    EXPECT_TRUE(image.rle_origins.empty() || image.rle_origins.size() == pixels);
    std::int64_t undefined = 0;
    for (std::size_t i = 0; i < pixels; ++i) undefined += image.defined(i) ? 0 : 1;
    EXPECT_EQ(image.undefined_pixels, undefined);
    EXPECT_LE(image.out_of_range_pixels, static_cast<std::int64_t>(pixels) - undefined);
    for (std::size_t i = 0; i < pixels; ++i) {
        if (image.defined(i)) {
            // A defined pixel comes from a byte of the file.
            const PixelOrigin origin =
                pixel_origin(image, static_cast<std::int64_t>(i) % image.width,
                             static_cast<std::int64_t>(i) / image.width);
            EXPECT_GE(origin.offset, 0);
            EXPECT_LT(origin.offset, static_cast<std::int64_t>(bytes.size()));
            continue;
        }
        // An undefined pixel has to come out transparent, and its stored index or alpha must be 0
        // as well, so leftover bytes can't pass for picture data.
        EXPECT_EQ(image.colour(i)[3], 0);
        if (image.indexed()) {
            EXPECT_EQ(image.indices[i], 0);
        } else {
            EXPECT_EQ(image.rgba[4 * i + 3], 0);
        }
    }

    // The rows hand over the same picture, and the reduction stays inside its box.
    std::int64_t rows = 0;
    const DecodeReport report = decode_bmp_rows(bytes, [&](const DecodedRow&) { ++rows; });
    EXPECT_EQ(rows, image.height);
    EXPECT_EQ(decode_outcome_text(report), decode_outcome_text(image));
    const ReducedPicture reduced = decode_reduced(bytes, 7, 5);
    EXPECT_LE(reduced.width, 7);
    EXPECT_LE(reduced.height, 5);
    EXPECT_EQ(reduced.rgba.size(), static_cast<std::size_t>(4 * reduced.width * reduced.height));
}

// Folders are taken in a fixed order and the names sorted within each, because directory iteration
// has no promised order. With the error_code overload a missing folder yields an empty range
// instead of throwing, so it adds nothing.
std::vector<std::string> suite_paths() {
    std::vector<std::string> paths;
    for (const char* folder : {"g", "q", "b", "x"}) {
        std::error_code ignored;
        const auto dir = std::filesystem::path(PELSCAN_BMPSUITE_DIR) / folder;
        std::vector<std::string> here;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
            if (entry.is_regular_file()) here.push_back(entry.path().string());
        }
        std::sort(here.begin(), here.end());
        paths.insert(paths.end(), here.begin(), here.end());
    }
    return paths;
}

// The same answer from the file read a window at a time, however small.
void expect_same_from_the_file(const std::string& path, const Bytes& bytes) {
    std::vector<Bytes> rows_from_memory;
    // Builds a row callback that appends the colours followed by the defined marks, so two rows
    // with equal colours but different marks still differ. It holds `into` by reference, so the
    // vector has to outlive the decode call.
    const auto keep = [](std::vector<Bytes>& into) {
        return [&into](const DecodedRow& row) {
            Bytes row_bytes(row.rgba.begin(), row.rgba.end());
            row_bytes.insert(row_bytes.end(), row.defined.begin(), row.defined.end());
            into.push_back(std::move(row_bytes));
        };
    };
    const DecodeReport expected = decode_bmp_rows(bytes, keep(rows_from_memory));
    // A 3-byte window is narrower than a 4-byte header field, so fields have to be pieced together
    // across reads. With 300 bytes the borders fall inside larger structures, such as a 1024-byte
    // palette.
    for (const std::int64_t window : {std::int64_t{3}, std::int64_t{300}, FileSource::kWindow}) {
        SCOPED_TRACE(window);
        FileSource source(path, window);
        std::vector<Bytes> rows;
        const DecodeReport report = decode_bmp_rows(
            source, [](const DecodeReport&) {}, keep(rows));
        EXPECT_EQ(decode_outcome_text(report), decode_outcome_text(expected));
        EXPECT_TRUE(report.faults == expected.faults);
        EXPECT_EQ(report.embedded_length, expected.embedded_length);
        EXPECT_TRUE(rows == rows_from_memory);
    }
}

TEST(DecoderOnEverySuiteFile, DefinedAnswer) {
    const std::vector<std::string> paths = suite_paths();
    // Without this, a missing suite folder would let the test pass with nothing decoded.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Bytes bytes = read_bytes(path);
        expect_consistent(bytes);
        expect_same_from_the_file(path, bytes);
        // Every cut of the file too.
        for (std::size_t size = 0; size < bytes.size(); size += 97) {
            // Prefixes of 0, 97, 194, 291 bytes and so on. As 97 is one more than a multiple of 4,
            // successive cuts fall at different places within 4-byte fields, and the first is the
            // empty file.
            expect_consistent(std::span(bytes).first(size));
        }
    }
}

// The broken files of the suite, each with the fault the decoder must name.
TEST(DecoderOnEverySuiteFile, BadFilesAndTheirFaults) {
    // The flags are independent, as a fault does not mean a refusal: shortfile.bmp is decoded
    // although its pixels are cut, while badwidth.bmp is refused with none of the listed faults
    // set.
    struct Case {
        const char* file;
        bool decoded;
        bool overrun;
        bool cut;
        bool out_of_range;
    };
    for (const Case& c : {
             Case{"b/badbitcount.bmp", false, false, false, false},
             Case{"b/badrle.bmp", true, true, false, false},
             Case{"b/badrle4.bmp", true, true, false, false},
             Case{"b/badrle4bis.bmp", true, true, false, false},
             Case{"b/badrle4ter.bmp", true, true, false, false},
             Case{"b/badrlebis.bmp", true, true, false, false},
             Case{"b/badrleter.bmp", true, true, false, false},
             Case{"b/badwidth.bmp", false, false, false, false},
             Case{"b/pal8badindex.bmp", true, false, false, true},
             Case{"b/reallybig.bmp", false, false, false, false},
             Case{"b/rletopdown.bmp", true, false, false, false},
             Case{"b/shortfile.bmp", true, false, true, false},
             Case{"x/ba-bm.bmp", true, false, false, false},  // its first bitmap
         }) {
        SCOPED_TRACE(c.file);
        const DecodedImage image =
            decode_bmp(read_bytes(std::string(PELSCAN_BMPSUITE_DIR) + "/" + c.file));
        EXPECT_EQ(image.decoded, c.decoded) << decode_outcome_text(image);
        // A fault that was met has an offset of 0 or more, so the sign alone tells whether it was
        // recorded.
        EXPECT_EQ(image.faults.offset(DecodeFaultKind::rle_overrun) >= 0, c.overrun);
        EXPECT_EQ(image.faults.offset(DecodeFaultKind::pixels_cut) >= 0, c.cut);
        EXPECT_EQ(image.out_of_range_pixels > 0, c.out_of_range);
    }
}

// Takes the bytes by value and returns the changed copy, so `base` stays intact and calls can be
// nested to alter two fields.
Bytes with_i32(Bytes bytes, std::size_t offset, std::int32_t value) {
    put_i32(bytes, offset, value);
    return bytes;
}

Bytes with_i16(Bytes bytes, std::size_t offset, std::int16_t value) {
    put_i16(bytes, offset, value);
    return bytes;
}

// A header that claims 100000 x 100000 pixels in a file of 2048 bytes.
Bytes huge_in_small_file(std::int16_t bits, std::int32_t compression) {
    BmpFields bmp;
    bmp.width = 100000;
    bmp.height = 100000;
    bmp.bits = bits;
    bmp.compression = compression;
    if (bits <= 8) bmp.palette = sample_palette(1 << bits);
    if (compression == 3) bmp.masks = {0xF800, 0x07E0, 0x001F};
    Bytes bytes = make_bmp(bmp);
    bytes.resize(2048, 0x5A);
    return bytes;
}

TEST(DecoderOnBrokenFiles, DefinedAnswer) {
    const Bytes base = make_8bit_bmp(5, 3, Bytes(15, 7));
    BmpFields rle;
    rle.width = 5;
    rle.height = 3;
    rle.compression = 1;
    rle.palette = sample_palette(256);
    // Three pixels of index 1, then a delta 200 right and 200 up, far outside 5 x 3, then a run of
    // nine and an absolute run of five with its padding byte. No end-of-bitmap code follows.
    rle.pixels = {3, 1, 0, 2, 200, 200, 9, 9, 0, 5, 1, 2, 3, 4, 5, 0};
    const Bytes rle_bytes = make_bmp(rle);
    const auto size = static_cast<std::int32_t>(base.size());
    // Offsets count from the start of the file: 10 is the pixel offset, 14 the header size, 18 the
    // width, 22 the height, 28 the bit count, 30 the compression and 46 the number of colours
    // used. Entries built on `base` alter one or two of them and keep the rest. An offset of size
    // - 1 puts the pixels at the last byte, and size puts them just past it.
    const std::vector<Bytes> files = {
        {},
        {'B', 'M'},
        with_i32(base, 14, 0),
        with_i32(base, 14, 12),
        with_i32(base, 14, 16),
        with_i32(base, 14, 64),
        with_i32(base, 14, 66),
        with_i32(base, 14, 0x7FFFFFFF),
        with_i32(base, 18, 0x7FFFFFFF),
        with_i32(base, 18, INT_MIN),
        with_i32(base, 22, INT_MIN),
        with_i32(base, 22, 0x7FFFFFFF),
        with_i32(base, 10, -1),
        with_i32(base, 10, 0),
        with_i32(base, 10, size - 1),
        with_i32(base, 10, size),
        with_i32(base, 46, -1),
        with_i32(base, 46, 1),
        with_i16(base, 28, 2),
        with_i16(base, 28, 16),
        with_i16(base, 28, 32),
        with_i16(base, 28, -1),
        with_i32(with_i16(base, 28, 16), 30, 3),
        with_i32(with_i16(base, 28, 32), 30, 6),
        with_i32(base, 30, 1),
        with_i32(with_i16(base, 28, 4), 30, 2),
        with_i32(with_i32(base, 14, 64), 30, 3),
        with_i32(base, 30, 4),
        with_i32(base, 30, 5),
        with_i32(with_i32(base, 30, 5), 10, 0x7FFFFFFF),
        rle_bytes,
        with_i32(rle_bytes, 22, -3),
        with_i32(rle_bytes, 18, 1),
        with_i32(rle_bytes, 10, 0),
        huge_in_small_file(8, 1),
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        expect_consistent(files[i]);
    }
}

// 100000 x 100000 pixels (10^10 at 8 bits) claimed in 2 KB: every size is
// checked against the file before anything that large is made.
TEST(DecoderOnBrokenFiles, HugeHeaderInSmallFileAllocatesNothingLarge) {
    struct Case {
        std::int16_t bits;
        std::int32_t compression;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{4, 0}, Case{8, 0}, Case{16, 0}, Case{16, 3},
                          Case{24, 0}, Case{32, 0}, Case{8, 1}, Case{4, 2}}) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, compression " +
                     std::to_string(c.compression));
        const Bytes bytes = huge_in_small_file(c.bits, c.compression);
        // Reset after the input is built, so the peak belongs to the three decoding calls.
        reset_largest_allocation();
        const DecodedImage image = decode_bmp(bytes);
        decode_bmp_rows(bytes, [](const DecodedRow&) {});
        decode_reduced(bytes, 240, 180);
        // A single RGBA row of 100000 pixels takes 400000 bytes, over the limit of 262144, so even
        // one such row buffer would fail the test. A reduced picture of 240 x 180 needs 172800 and
        // would fit.
        EXPECT_LT(largest_allocation(), std::size_t{256} * 1024);
        EXPECT_FALSE(image.decoded);
    }
}

// PNG and JPEG streams whose headers claim 10^10 and 3.6 x 10^9 pixels in a
// few hundred bytes: refused before a row is made.
TEST(DecoderOnBrokenFiles, EmbeddedStreamsClaimingHugeSizesAllocateNothingLarge) {
    for (const auto& [stream, compression] : {std::pair{&kPngHuge, 5}, std::pair{&kJpegHuge, 4}}) {
        BmpFields bmp;
        bmp.header_size = 124;
        bmp.bits = 0;
        // The outer header claims a small 8 x 8, so a size check on it alone would not refuse the
        // file; the size in the stream's own header has to be read.
        bmp.width = 8;
        bmp.height = 8;
        bmp.compression = compression;
        bmp.pixels = *stream;
        const Bytes bytes = make_bmp(bmp);
        reset_largest_allocation();
        const DecodedImage image = decode_bmp(bytes);
        decode_bmp_rows(bytes, [](const DecodedRow&) {});
        decode_reduced(bytes, 240, 180);
        EXPECT_LT(largest_allocation(), std::size_t{256} * 1024);
        EXPECT_EQ(image.outcome, DecodeOutcome::embedded_too_large);
        expect_consistent(bytes);
    }
}

// OS/2 Huffman 1D codes that never end a row (white 0, black 0, over and
// over) for a picture that claims as many pixels as the stream could make:
// the walk ends with the stream, every pixel undefined.
TEST(DecoderOnBrokenFiles, HuffmanStreamThatNeverEndsARowEnds) {
    Bytes codes = {0x00, 0x01};  // fill bits and an end of line
    std::uint64_t acc = 0;
    int held = 0;
    for (int i = 0; i < 2000; ++i) {
        // 00110101 then 0000110111: 18 bits.
        acc = (acc << 18) | (0x35u << 10) | 0x37u;
        held += 18;
        // Whole bytes are taken from the top of the held bits. The first 18 bits give two bytes
        // and keep 2 bits; four rounds give 72 bits, exactly 9 bytes. Older bits stay in `acc` but
        // the cast drops them, and since 2000 x 18 = 36000 divides by 8, no bits remain after the
        // loop.
        while (held >= 8) {
            codes.push_back(static_cast<std::uint8_t>(acc >> (held - 8)));
            held -= 8;
        }
    }
    BmpFields bmp;
    // With a 64-byte OS/2 header, compression 3 means Huffman 1D; under a 40-byte header the same
    // value means bit fields.
    bmp.header_size = 64;
    bmp.bits = 1;
    bmp.compression = 3;
    bmp.width = 4000;
    bmp.height = 1000;
    bmp.palette = sample_palette(2);
    bmp.pixels = codes;
    const Bytes bytes = make_bmp(bmp);
    reset_largest_allocation();
    const DecodedImage image = decode_bmp(bytes);
    EXPECT_TRUE(image.decoded);
    // White and black runs of length 0 make no pixels, so all 4000 x 1000 stay undefined, yet the
    // picture counts as decoded: a stream that yields nothing is not a refusal.
    EXPECT_EQ(image.undefined_pixels, image.width * image.height);
    expect_consistent(bytes);
}

// OS/2 bitmap arrays whose chain loops, points outside the file or past a
// header that is none, or runs on past the element cap: the chain ends
// there, the first bitmap still shows, and asking for an element past the
// end gives a defined refusal.
TEST(DecoderOnBrokenFiles, BitmapArrayChainsThatLoopOrLeaveTheFileEnd) {
    const Bytes one = make_8bit_bmp(2, 1, {1, 2});
    const Bytes pair = bitmap_array({one, one});
    // Position of the second element's array header, counted from the start of the file; the loop
    // case points this header back at itself.
    const std::size_t second = array_element_offset({one, one}, 1);
    struct Case {
        const char* what;
        Bytes bytes;
        ArrayChainEnd end;
        std::size_t elements;
    };
    // The offset of the next element sits 6 bytes into an array header. The cast keeps the bit
    // pattern, so 0xFFFFFFF0 lands in the file unchanged.
    const auto with_next = [](Bytes b, std::size_t at, std::uint32_t next) {
        put_i32(b, at + 6, static_cast<std::int32_t>(next));
        return b;
    };
    // In "header cut" the next offset lies inside the file but leaves 13 bytes, one short of an
    // array header. Offset 14 is where the first bitmap's own file header begins, right after the
    // array header. The loop case still counts 2 elements, since the second is read before its
    // offset repeats; a chain of 1100 stops at 1024.
    const Case cases[] = {
        {"sound", pair, ArrayChainEnd::last, 2},
        {"loop to itself", with_next(pair, second, static_cast<std::uint32_t>(second)),
         ArrayChainEnd::loop, 2},
        {"past the end", with_next(pair, 0, 0xFFFFFFF0u), ArrayChainEnd::next_outside, 1},
        {"header cut", with_next(pair, 0, static_cast<std::uint32_t>(pair.size() - 13)),
         ArrayChainEnd::next_outside, 1},
        {"into a bitmap", with_next(pair, 0, 14), ArrayChainEnd::not_array_header, 1},
        {"too many", bitmap_array(std::vector<Bytes>(1100, one)), ArrayChainEnd::too_many, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Os2BitmapArray array = read_os2_bitmap_array(c.bytes);
        EXPECT_EQ(array.end, c.end);
        EXPECT_EQ(array.elements.size(), c.elements);
        for (const ArrayElement& e : array.elements) {
            // An element may be listed only if its whole array header lies in the file.
            EXPECT_LE(e.offset + kArrayHeaderSize, static_cast<std::int64_t>(c.bytes.size()));
        }
        reset_largest_allocation();
        const DecodedImage image = decode_bmp(c.bytes);
        EXPECT_LT(largest_allocation(), std::size_t{256} * 1024);
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        EXPECT_EQ(image.width, 2);
        expect_consistent(c.bytes);
        SpanSource source(c.bytes);
        // Elements are numbered from 0, so the count is the first number past the end: with two
        // elements, 0 and 1 exist and 2 is asked for. This must be refused even though the same
        // bytes decode when no element is given.
        const DecodeReport past = decode_bmp_rows(
            source, [](const DecodeReport&) {}, [](const DecodedRow&) {}, RowColours::rgba,
            static_cast<std::int64_t>(c.elements));
        EXPECT_EQ(past.outcome, DecodeOutcome::no_such_array_element);
        EXPECT_FALSE(decode_outcome_text(past).empty());
    }
}

}  // namespace
}  // namespace pelscan::testing
