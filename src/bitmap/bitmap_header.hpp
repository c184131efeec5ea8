#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bitmap/bmp_format.hpp"

namespace pelscan {

// Header values kept after a file is opened; all zero until then.
struct BitmapHeaderInfo {
    std::int32_t bfSize = 0;
    std::int32_t bfOffBits = 0;
    std::int32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::int16_t biBitCount = 0;
    std::int32_t biCompression = 0;  // to refuse compressed pixels
    std::int32_t biClrUsed = 0;      // to find short colour tables

    bool compression_is(bmp::Compression c) const {
        return static_cast<std::uint32_t>(biCompression) == static_cast<std::uint32_t>(c);
    }
    bool operator==(const BitmapHeaderInfo&) const = default;
};

// One field of the file header or the information header, as the reader sees it.
struct HeaderField {
    std::string_view name;  // the BMP standard's name
    bmp::FieldSpot spot;    // counted from the start of the file
    std::string_view box;   // the field box that shows it
};

// Read in this order, one after another from offset 0.
inline constexpr std::array<HeaderField, 16> kHeaderFields{{
    {"bfType", bmp::file_header::bfType, "Text10"},
    {"bfSize", bmp::file_header::bfSize, "Text1"},
    {"bfReserved1", bmp::file_header::bfReserved1, "Text8"},
    {"bfReserved2", bmp::file_header::bfReserved2, "Text9"},
    {"bfOffBits", bmp::file_header::bfOffBits, "Text2"},
    {"biSize", bmp::in_file(bmp::info_header::biSize), "Text3"},
    {"biWidth", bmp::in_file(bmp::info_header::biWidth), "Text4"},
    {"biHeight", bmp::in_file(bmp::info_header::biHeight), "Text5"},
    {"biPlanes", bmp::in_file(bmp::info_header::biPlanes), "Text12"},
    {"biBitCount", bmp::in_file(bmp::info_header::biBitCount), "Text6"},
    {"biCompression", bmp::in_file(bmp::info_header::biCompression), "Text13"},
    {"biSizeImage", bmp::in_file(bmp::info_header::biSizeImage), "Text14"},
    {"biXPelsPerMeter", bmp::in_file(bmp::info_header::biXPelsPerMeter), "Text16"},
    {"biYPelsPerMeter", bmp::in_file(bmp::info_header::biYPelsPerMeter), "Text15"},
    {"biClrUsed", bmp::in_file(bmp::info_header::biClrUsed), "Text17"},
    {"biClrImportant", bmp::in_file(bmp::info_header::biClrImportant), "Text18"},
}};

// The display text of each field, in the order of kHeaderFields (UTF-8).
using HeaderFieldTexts = std::array<std::string, kHeaderFields.size()>;

struct BitmapHeader {
    BitmapHeaderInfo info;
    HeaderFieldTexts texts;
};

// Shows whatever the bytes hold; nothing is validated. A field whose bytes are
// not all inside `bytes` shows empty text and is kept as 0.
BitmapHeader parse_bitmap_header(std::span<const std::uint8_t> bytes);

// One magic byte as text: printable ASCII as itself, 0xA1-0xDF as the half-width
// katakana it encodes in Shift_JIS, anything else as a visible placeholder.
std::string magic_byte_text(std::uint8_t byte);

}  // namespace pelscan
