#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "reports/check_report.hpp"
#include "support/bmp_writer.hpp"

namespace pelscan::testing {

// A report's findings as "code@offset " one after another, for comparing reports.
std::string findings_text(const CheckReport& report);

// Small sound pictures of each kind, for the report tests to break one
// field at a time. None of them gives any finding as made.

// 4 x 2, 8 bits, a 4-entry table, indices 0 to 3.
BmpFields clean_8bit();
// 4 x 2, 4 bits, a 16-entry table, indices 0..7: two bytes a row padded to four.
BmpFields four_bit_picture();
// 2 x 2, 16 bits with the given masks stored after the 40-byte header
// (BITFIELDS, or ALPHABITFIELDS with four masks).
BmpFields bitfields_16bit(std::initializer_list<std::uint32_t> masks);
// clean_8bit as RLE8: every pixel defined, ending with the end-of-bitmap code.
BmpFields rle8_picture();
// A 45 x 29 8-bit RLE8 picture of 4 colours coded as ImageMagick codes it: each
// row runs to its 4-byte stride (48 pixels), the padding columns 0, with
// runs only, each row ended by an end-of-line code and the picture by an
// end-of-bitmap code. Pixel (x, y), y counted from the bottom, is (x / 8 + y) % 4.
BmpFields rle8_to_the_stride();
// 2 x 2, 32 bits without bit fields, the fourth byte of every pixel holding
// alpha 255, as OpenCV writes BGRA pictures.
BmpFields bgra_32bit();
// clean_8bit with a header of `header_size` bytes (52, 56, 108, 124, 64).
// For 108 and 124 bytes the colour space is sRGB and the intent perceptual.
Bytes with_header_size(std::int32_t header_size);
// 4 x 2, 1 bit, 2 entries, with a 12-byte OS/2 1.x header (3-byte entries) or an
// OS/2 2.x header of 16 to 39 bytes. These headers may have no biClrUsed, so
// their table has 2^bits entries.
Bytes os2_layout_picture(std::int32_t header_size);

// Puts an ICC profile (embedded, or a linked file name) after the pixels of a
// 124-byte-header file and updates bfSize.
void append_profile(Bytes& bmp, const Bytes& profile, std::uint32_t cs_type);

void put_u32(Bytes& bytes, std::size_t offset, std::uint32_t value);

}  // namespace pelscan::testing
