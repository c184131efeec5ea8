#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bitmap/format/bmp_format.hpp"

namespace pelscan::testing {

using Bytes = std::vector<std::uint8_t>;
using ColourEntry = std::array<std::uint8_t, 4>;  // blue, green, red, reserved

// A small BMP file described field by field; every field may be set to nonsense.
struct BmpFields {
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::int16_t bits = 8;
    std::int16_t planes = 1;
    std::int32_t compression = 0;
    std::int32_t header_size = 40;  // biSize; bytes past 40 are written as zero
    // Lay the header out as header_size says rather than as 40 bytes: 12 is the
    // OS/2 1.x header (16-bit width and height, 3-byte colour entries); 16 to 39
    // an OS/2 2.x header cut after header_size bytes.
    bool os2_layout = false;
    // Bit masks (red, green, blue, alpha...) from byte 54 on: inside a header of
    // 52 bytes or more, else right after the 40-byte header.
    std::vector<std::uint32_t> masks;
    std::int32_t clr_used = 0;
    std::int32_t clr_important = 0;
    std::int16_t reserved1 = 0;
    std::int16_t reserved2 = 0;
    std::int32_t x_pels = 2835;
    std::int32_t y_pels = 2835;
    std::vector<ColourEntry> palette;      // written right after the information header (and masks)
    std::int32_t gap = 0;                  // filler bytes (0xEE) between the table and the pixels
    Bytes pixels;                          // the pixel block exactly as stored
    std::optional<std::int32_t> off_bits;  // default: where the pixels start
    std::optional<std::int32_t> file_size;   // default: the real size
    std::optional<std::int32_t> size_image;  // default: pixels.size()
};

Bytes make_bmp(const BmpFields& bmp);

// Bytes of a stored row, padded to a multiple of 4, and of its pixels alone;
// written out here rather than taken from the program, so that a fault there
// shows in the tests.
std::int64_t row_stride(std::int64_t width, std::int64_t bits);
std::int64_t row_pixel_bytes(std::int64_t width, std::int64_t bits);

// Pixel rows given without padding, padded with `pad` to the 4-byte stride.
Bytes pad_rows(const Bytes& rows, std::int64_t width, std::int64_t height, int bits,
               std::uint8_t pad = 0xEE);

// An uncompressed 8-bit picture with a full 256-entry table (entry i = (i, 255-i, i/2, 0)
// as blue, green, red, reserved) and the given indices, row by row, unpadded.
Bytes make_8bit_bmp(std::int32_t width, std::int32_t height, const Bytes& indices,
                    std::uint8_t pad = 0xEE);

// The same table as make_8bit_bmp, for n entries.
std::vector<ColourEntry> sample_palette(int entries);

// A 1-bit picture with a 64-byte OS/2 header whose pixels are the Huffman 1D
// codes `bits` (a string of 0 and 1, the top bit of each byte first).
Bytes huffman_bmp(std::int32_t width, std::int32_t height, const std::string& bits);
// The end-of-line code of Huffman 1D.
inline constexpr const char* kHuffmanEndOfLine = "000000000001";

// A 24-bit picture with a 64-byte OS/2 2.x header whose pixels are the OS/2
// RLE24 codes `codes` (compression 4), with no colour table. A negative
// height stores the rows top-down.
Bytes rle24_bmp(std::int32_t width, std::int32_t height, const Bytes& codes);

// A 64-bit pixel as stored: blue, green, red, alpha, each a signed s2.13
// value (8192 is 1.0).
using Bgra64 = std::array<std::int16_t, 4>;
// One row of 64-bit BI_RGB pixels under a header of `header_size` bytes (40,
// 108 or 124; no colour table). V4 and V5 headers say sRGB, V5 perceptual.
Bytes rgba64_row_bmp(const std::vector<Bgra64>& pixels, std::int32_t header_size = 124);

// An OS/2 bitmap array of the given files ("BM" files, or icons made the
// same way), one element each, one after the other: every element's array
// header (cbSize 40, offNext to the next element, 0 for the last) and its
// file with bfOffBits moved to count from the start of the array.
Bytes bitmap_array(const std::vector<Bytes>& files);
// Where element i's array header lies in bitmap_array(files).
std::size_t array_element_offset(const std::vector<Bytes>& files, std::size_t i);

void put_i16(Bytes& bytes, std::size_t offset, std::int16_t value);
void put_i32(Bytes& bytes, std::size_t offset, std::int32_t value);
// A 2- or 4-byte field, little-endian; `value` is cut to the field's size.
void put_field(Bytes& bytes, bmp::FieldSpot spot, std::int64_t value);

void write_bytes(const std::string& path, const Bytes& bytes);
Bytes read_bytes(const std::string& path);

}  // namespace pelscan::testing
