#pragma once

#include <cstdint>

namespace pelscan::bmp {

// The BMP file format's headers, fields and codes, named once: which bit
// counts go with which compression is in bmp_rules.hpp, the forms pixels take
// in pixel_form.hpp and the run-length codes in rle_codes.hpp. Offsets of
// information-header fields are counted from the start of that header (add
// kFileHeaderSize for the file).

// Where a field lies and how many bytes it takes.
struct FieldSpot {
    int offset;
    int size;
};

// The 14-byte file header (BITMAPFILEHEADER).
inline constexpr std::int64_t kFileHeaderSize = 14;
namespace file_header {
inline constexpr FieldSpot bfType{0, 2};
inline constexpr FieldSpot bfSize{2, 4};
inline constexpr FieldSpot bfReserved1{6, 2};
inline constexpr FieldSpot bfReserved2{8, 2};
inline constexpr FieldSpot bfOffBits{10, 4};
}  // namespace file_header

// Sizes of the information headers, as biSize (or bcSize) gives them.
inline constexpr std::int64_t kCoreHeaderSize = 12;    // BITMAPCOREHEADER, OS/2 1.x
inline constexpr std::int64_t kOs2MinHeaderSize = 16;  // shortest OS/2 2.x header
inline constexpr std::int64_t kInfoHeaderSize = 40;    // BITMAPINFOHEADER
inline constexpr std::int64_t kV2HeaderSize = 52;      // + red, green, blue masks
inline constexpr std::int64_t kV3HeaderSize = 56;      // + alpha mask
inline constexpr std::int64_t kOs2MaxHeaderSize = 64;  // full OS/2 2.x header
inline constexpr std::int64_t kV4HeaderSize = 108;     // BITMAPV4HEADER
inline constexpr std::int64_t kV5HeaderSize = 124;     // BITMAPV5HEADER

// The file header followed by a 40-byte information header.
inline constexpr std::int64_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;

// Where a field of the information header lies counted from the start of the file.
constexpr FieldSpot in_file(FieldSpot info_header_field) {
    return {static_cast<int>(kFileHeaderSize) + info_header_field.offset, info_header_field.size};
}

// BITMAPCOREHEADER: 16-bit width and height.
namespace core_header {
inline constexpr FieldSpot bcSize{0, 4};
inline constexpr FieldSpot bcWidth{4, 2};
inline constexpr FieldSpot bcHeight{6, 2};
inline constexpr FieldSpot bcPlanes{8, 2};
inline constexpr FieldSpot bcBitCount{10, 2};
}  // namespace core_header

// BITMAPINFOHEADER and the fields the longer Windows headers add after it.
namespace info_header {
inline constexpr FieldSpot biSize{0, 4};
inline constexpr FieldSpot biWidth{4, 4};
inline constexpr FieldSpot biHeight{8, 4};
inline constexpr FieldSpot biPlanes{12, 2};
inline constexpr FieldSpot biBitCount{14, 2};
inline constexpr FieldSpot biCompression{16, 4};
inline constexpr FieldSpot biSizeImage{20, 4};
inline constexpr FieldSpot biXPelsPerMeter{24, 4};
inline constexpr FieldSpot biYPelsPerMeter{28, 4};
inline constexpr FieldSpot biClrUsed{32, 4};
inline constexpr FieldSpot biClrImportant{36, 4};
// 52-byte (V2) and longer headers.
inline constexpr FieldSpot bV4RedMask{40, 4};
inline constexpr FieldSpot bV4GreenMask{44, 4};
inline constexpr FieldSpot bV4BlueMask{48, 4};
// 56-byte (V3) and longer headers.
inline constexpr FieldSpot bV4AlphaMask{52, 4};
// 108-byte (V4) and longer headers.
inline constexpr FieldSpot bV4CSType{56, 4};
inline constexpr FieldSpot bV4Endpoints{60, 36};  // nine FXPT2DOT30 values
inline constexpr FieldSpot bV4GammaRed{96, 4};
inline constexpr FieldSpot bV4GammaGreen{100, 4};
inline constexpr FieldSpot bV4GammaBlue{104, 4};
// 124-byte (V5) headers.
inline constexpr FieldSpot bV5Intent{108, 4};
inline constexpr FieldSpot bV5ProfileData{112, 4};  // from the start of this header
inline constexpr FieldSpot bV5ProfileSize{116, 4};
inline constexpr FieldSpot bV5Reserved{120, 4};
}  // namespace info_header

// OS/2 2.x BITMAPINFOHEADER2: the first 40 bytes match BITMAPINFOHEADER in
// place and size (under OS/2's own names); the rest follow. A header may stop
// after any field from 16 bytes on.
namespace os2_header {
inline constexpr FieldSpot cbFix{0, 4};
inline constexpr FieldSpot cx{4, 4};
inline constexpr FieldSpot cy{8, 4};
inline constexpr FieldSpot cPlanes{12, 2};
inline constexpr FieldSpot cBitCount{14, 2};
inline constexpr FieldSpot ulCompression{16, 4};
inline constexpr FieldSpot cbImage{20, 4};
inline constexpr FieldSpot cxResolution{24, 4};
inline constexpr FieldSpot cyResolution{28, 4};
inline constexpr FieldSpot cclrUsed{32, 4};
inline constexpr FieldSpot cclrImportant{36, 4};
inline constexpr FieldSpot usUnits{40, 2};
inline constexpr FieldSpot usReserved{42, 2};
inline constexpr FieldSpot usRecording{44, 2};
inline constexpr FieldSpot usRendering{46, 2};
inline constexpr FieldSpot cSize1{48, 4};
inline constexpr FieldSpot cSize2{52, 4};
inline constexpr FieldSpot ulColorEncoding{56, 4};
inline constexpr FieldSpot ulIdentifier{60, 4};
}  // namespace os2_header

// biCompression. OS/2 2.x headers give 3 and 4 other meanings.
enum class Compression : std::uint32_t {
    rgb = 0,
    rle8 = 1,
    rle4 = 2,
    bitfields = 3,  // OS/2 2.x: Huffman 1D
    jpeg = 4,       // OS/2 2.x: RLE24
    png = 5,
    alpha_bitfields = 6,
    cmyk = 11,
    cmyk_rle8 = 12,
    cmyk_rle4 = 13,
};
inline constexpr std::uint32_t kOs2Huffman1D = 3;
inline constexpr std::uint32_t kOs2Rle24 = 4;

// Bit masks stored after a 40-byte header: red, green, blue (and alpha).
inline constexpr std::int64_t kMaskSize = 4;
inline constexpr std::int64_t kBitfieldsMasksSize = 3 * kMaskSize;
inline constexpr std::int64_t kAlphaBitfieldsMasksSize = 4 * kMaskSize;

// Colour table entries: blue, green, red, reserved; the 12-byte header's have
// no reserved byte.
inline constexpr std::int64_t kColourEntrySize = 4;
inline constexpr std::int64_t kCoreColourEntrySize = 3;
// The bytes of an entry, and of a 24- or 32-bit pixel, in the order stored.
namespace colour_entry {
inline constexpr int blue = 0;
inline constexpr int green = 1;
inline constexpr int red = 2;
inline constexpr int reserved = 3;  // alpha in a 32-bit pixel
}  // namespace colour_entry

// bV5Intent values.
inline constexpr std::uint32_t kGmBusiness = 1;         // LCS_GM_BUSINESS, saturation
inline constexpr std::uint32_t kGmGraphics = 2;         // LCS_GM_GRAPHICS, relative colorimetric
inline constexpr std::uint32_t kGmImages = 4;           // LCS_GM_IMAGES, perceptual
inline constexpr std::uint32_t kGmAbsColorimetric = 8;  // LCS_GM_ABS_COLORIMETRIC

// bV4CSType values.
inline constexpr std::uint32_t kCsCalibratedRgb = 0;
inline constexpr std::uint32_t kCsSrgb = 0x73524742;               // 'sRGB'
inline constexpr std::uint32_t kCsWindowsColorSpace = 0x57696E20;  // 'Win '
inline constexpr std::uint32_t kCsProfileLinked = 0x4C494E4B;      // 'LINK'
inline constexpr std::uint32_t kCsProfileEmbedded = 0x4D424544;    // 'MBED'

// Bytes of one stored row: rows are padded to a multiple of 4 bytes. With a
// width below 2^32 and at most 64 bits the result stays below 2^39.
constexpr std::int64_t row_stride(std::int64_t width, std::int64_t bits) {
    return (width * bits + 31) / 32 * 4;
}

// Bytes of a row that hold pixels, without the padding.
constexpr std::int64_t row_pixel_bytes(std::int64_t width, std::int64_t bits) {
    return (width * bits + 7) / 8;
}

}  // namespace pelscan::bmp
