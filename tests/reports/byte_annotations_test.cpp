// What the dump says of each row of bytes: regions, header fields, colour
// entries, pixel rows, overlaps, and what the file lacks.
#include "reports/byte_annotations.hpp"

#include <gtest/gtest.h>

#include <string>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/format/picture_layout.hpp"
#include "support/bmp_writer.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;

// The annotations of every 16-byte row of the file, each row under "@offset",
// then what the file lacks; as the dump makes them, over the shown picture's layout.
std::string annotated_rows(const Bytes& bytes) {
    const BmpLayout file_layout = read_bmp_layout(bytes);
    const ByteMap map = map_bytes(bytes, file_layout);
    const HeaderFieldList fields = list_header_fields(bytes, file_layout);
    const BmpLayout layout = read_picture_layout(bytes);
    const DecodedImage image = decode_bmp(bytes);
    const PixelByteMap pixels(image);
    const ByteAnnotator annotator(layout, map, fields, &pixels);
    std::string text;
    std::vector<ByteAnnotation> annotations;
    const auto add = [&](const ByteAnnotation& a) {
        text += "  ";
        append_annotation_text(text, a, layout.file_size);
        text += "\n";
    };
    for (std::int64_t row = 0; row < layout.file_size; row += 16) {
        annotator.annotate(row, 16, annotations);
        text += "@" + std::to_string(row) + "\n";
        for (const ByteAnnotation& a : annotations) add(a);
    }
    for (const ByteAnnotation& a : annotator.missing(bytes)) add(a);
    return text;
}

TEST(ByteAnnotations, EveryRowOfARunLengthPicture) {
    // Codes from 70: a literal of 4 (72..75, bottom row), end of line, runs
    // of 2 at 78 and 80 (top row), end of bitmap at 82.
    EXPECT_EQ(annotated_rows(make_bmp(testing::rle8_picture())),
              "@0\n"
              "  file header @0..13 (14 bytes)\n"
              "  bfType @0 = BM (Windows bitmap)\n"
              "  bfSize @2 = 84\n"
              "  bfReserved1 @6 = 0\n"
              "  bfReserved2 @8 = 0\n"
              "  bfOffBits @10 = 70\n"
              "  info header @14..53 (40 bytes)\n"
              "  biSize @14 = 40 (BITMAPINFOHEADER)\n"
              "@16\n"
              "  info header @14..53 (40 bytes)\n"
              "  biSize @14 = 40 (BITMAPINFOHEADER)\n"
              "  biWidth @18 = 4\n"
              "  biHeight @22 = 2 (bottom-up rows)\n"
              "  biPlanes @26 = 1\n"
              "  biBitCount @28 = 8\n"
              "  biCompression @30 = 1 (BI_RLE8)\n"
              "@32\n"
              "  info header @14..53 (40 bytes)\n"
              "  biCompression @30 = 1 (BI_RLE8)\n"
              "  biSizeImage @34 = 14\n"
              "  biXPelsPerMeter @38 = 2835 (72.0 dpi)\n"
              "  biYPelsPerMeter @42 = 2835 (72.0 dpi)\n"
              "  biClrUsed @46 = 4\n"
              "@48\n"
              "  info header @14..53 (40 bytes)\n"
              "  biClrUsed @46 = 4\n"
              "  biClrImportant @50 = 0\n"
              "  colour table [0..2]\n"
              "@64\n"
              "  colour table [2..3]\n"
              "  pixels row 1 x 0..3\n"
              "  pixels row 0 x 0..1\n"
              "@80\n"
              "  pixels row 0 x 2..3\n");
}

// The pixel rows of plain pictures, by arithmetic: rows that share a line of
// the dump, padding that holds no pixel, top-down rows.
TEST(ByteAnnotations, PixelRowsOfPlainPictures) {
    struct Case {
        const char* what;
        BmpFields bmp;
        std::int64_t from_pixels;  // offset from the first pixel byte
        std::int64_t length;
        std::string text;
    };
    BmpFields one_bit;  // 10 x 3, 1 bit: rows of 2 bytes and 2 of padding
    one_bit.width = 10;
    one_bit.height = 3;
    one_bit.bits = 1;
    one_bit.palette = testing::sample_palette(2);
    one_bit.pixels = Bytes(12, 0x5A);
    BmpFields top_down = one_bit;
    top_down.height = -3;
    BmpFields rgb;  // 3 x 2, 24 bits: 9 bytes of pixels and 3 of padding a row
    rgb.width = 3;
    rgb.bits = 24;
    rgb.pixels = Bytes(24, 0x11);
    const Case cases[] = {
        {"1-bit, every row", one_bit, 0, 12,
         "pixels row 2 x 0..9\npixels row 1 x 0..9\npixels row 0 x 0..9\n"},
        {"1-bit, second byte only", one_bit, 1, 1, "pixels row 2 x 8..9\n"},
        {"1-bit, padding only", one_bit, 2, 2, "pixels @62..73 (12 bytes)\n"},
        {"1-bit top-down", top_down, 4, 2, "pixels row 1 x 0..9\n"},
        {"24-bit, across a pixel", rgb, 2, 3, "pixels row 1 x 0..1\n"},
        {"24-bit, last pixel and padding", rgb, 6, 6, "pixels row 1 x 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = make_bmp(c.bmp);
        const BmpLayout layout = read_bmp_layout(bytes);
        const ByteMap map = map_bytes(bytes, layout);
        const HeaderFieldList fields = list_header_fields(bytes, layout);
        const ByteAnnotator annotator(layout, map, fields, nullptr);
        std::vector<ByteAnnotation> annotations;
        annotator.annotate(layout.pixel_offset + c.from_pixels, c.length, annotations);
        std::string text;
        for (const ByteAnnotation& a : annotations) {
            append_annotation_text(text, a, layout.file_size);
            text += "\n";
        }
        EXPECT_EQ(text, c.text);
    }
}

// `lines` (whole lines) are in `text` in this order; `absent` is nowhere in it.
void expect_lines(const std::string& text, const std::string& lines, const std::string& absent) {
    std::size_t at = 0;
    std::size_t line_start = 0;
    while (line_start < lines.size()) {
        const std::size_t line_end = lines.find('\n', line_start) + 1;
        const std::string line = lines.substr(line_start, line_end - line_start);
        line_start = line_end;
        const std::size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "in:\n" << text;
        if (found != std::string::npos) at = found + line.size();
    }
    EXPECT_EQ(text.find(absent), std::string::npos) << text;
}

Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// Broken files: every byte that is there is annotated, what is missing is named.
TEST(ByteAnnotations, WhatBrokenFilesLack) {
    BmpFields into_table = testing::clean_8bit();
    into_table.off_bits = 62;
    BmpFields long_table = testing::clean_8bit();
    long_table.clr_used = 200;
    BmpFields no_end = testing::rle8_picture();
    no_end.pixels.resize(10);  // stops after the top row's first run
    struct Case {
        const char* what;
        Bytes bytes;
        std::string lines;   // lines that must be there, in this order
        std::string absent;  // a line that must not be
    };
    const Case cases[] = {
        {"shorter than its headers", cut(make_bmp(testing::clean_8bit()), 30),
         "  info header @14..29 (16 bytes)\n"
         "  missing: info header @30..53 (24 bytes), past the end of the file\n"
         "  missing: biCompression @30..33, past the end of the file\n"
         "  missing: biClrImportant @50..53, past the end of the file\n"
         "  missing: colour table [0..255], past the end of the file\n"  // no biClrUsed: 2^8
         "  missing: pixels @70..77 (8 bytes), past the end of the file\n",
         "  biCompression @30 = "},
        {"a file header alone", cut(make_bmp(testing::clean_8bit()), 9),
         "  file header @0..8 (9 bytes)\n"
         "  missing: file header @9..13 (5 bytes), past the end of the file\n",
         "  info header"},
        {"pixels inside the table", make_bmp(into_table),
         "  overlap: colour table + pixels @62..69 (8 bytes)\n", "  missing"},
        {"a table past the end", make_bmp(long_table),
         "  colour table [2..5]\n"
         "  overlap: colour table + pixels @70..77 (8 bytes)\n"
         "  missing: colour table [6..199], past the end of the file\n",
         "  missing: pixels"},
        {"run-length codes without their end", make_bmp(no_end),
         "  pixels row 0 x 0..1\n"
         "  missing: the end code; the pixel codes run to the end of the file\n",
         "  pixels row 0 x 2..3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_lines(annotated_rows(c.bytes), c.lines, c.absent);
    }
}

// An OS/2 bitmap array's headers are not a bitmap's: pixel rows and colour
// entries are named from the shown bitmap's own headers, in its own table and
// rows, and never from the array header read as a file header.
TEST(ByteAnnotations, BitmapArrays) {
    // A 4 x 2 8-bit bitmap without its file header, after an array header
    // whose last four bytes read as a bfOffBits of 70, where its rows lie.
    // Its own "file header" (the info header's first bytes) puts its pixels
    // at 0, before the rows that reading places, and names no bitmap.
    BmpFields headless = testing::clean_8bit();
    headless.planes = 0;  // with biHeight's high half: the element's bfOffBits of 0
    Bytes not_bitmap = make_bmp(headless);
    const Bytes array_header = {'B', 'A', 78, 0, 0, 0, 0, 0, 0, 0, 70, 0, 0, 0};
    std::copy(array_header.begin(), array_header.end(), not_bitmap.begin());
    // Two bitmaps: the first is shown; the second's 24-bit rows lie after it.
    BmpFields rgb;
    rgb.width = 2;
    rgb.height = 3;
    rgb.bits = 24;
    rgb.pixels = Bytes(24, 0x11);
    const Bytes two = testing::bitmap_array({make_bmp(testing::clean_8bit()), make_bmp(rgb)});
    struct Case {
        const char* what;
        Bytes bytes;
        std::string lines;
        std::string absent;
    };
    const Case cases[] = {
        {"an element that is not a bitmap", not_bitmap,
         "@0\n"
         "  array header @0..13 (14 bytes)\n"
         "  pixels @0..77 (78 bytes)\n"
         "@64\n"
         "  pixels @0..77 (78 bytes)\n",
         "pixels row"},
        {"an element that is not a bitmap", not_bitmap, "", "colour table ["},
        {"an element that is not a bitmap", not_bitmap, "", "missing"},
        {"two bitmaps", two,
         "  colour table [0..2]\n"
         "@80\n"
         "  colour table [3]\n"
         "  pixels row 1 x 0..3\n"
         "  pixels row 0 x 0..3\n"
         "  array header @92..105 (14 bytes)\n"
         "  pixels @160..183 (24 bytes)\n",
         "pixels row 2"},
        {"two bitmaps", two, "", "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_lines(annotated_rows(c.bytes), c.lines, c.absent);
    }
}

}  // namespace
}  // namespace pelscan
