#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

    bool operator==(const BitmapHeaderInfo&) const = default;
};

// One field of the file header or the information header, as the reader sees it.
struct HeaderField {
    std::string_view name;  // the BMP standard's name
    int offset;
    int width;              // bytes
    std::string_view box;   // the field box that shows it
};

// Read in this order, one after another from offset 0.
inline constexpr std::array<HeaderField, 16> kHeaderFields{{
    {"bfType", 0, 2, "Text10"},
    {"bfSize", 2, 4, "Text1"},
    {"bfReserved1", 6, 2, "Text8"},
    {"bfReserved2", 8, 2, "Text9"},
    {"bfOffBits", 10, 4, "Text2"},
    {"biSize", 14, 4, "Text3"},
    {"biWidth", 18, 4, "Text4"},
    {"biHeight", 22, 4, "Text5"},
    {"biPlanes", 26, 2, "Text12"},
    {"biBitCount", 28, 2, "Text6"},
    {"biCompression", 30, 4, "Text13"},
    {"biSizeImage", 34, 4, "Text14"},
    {"biXPelsPerMeter", 38, 4, "Text16"},
    {"biYPelsPerMeter", 42, 4, "Text15"},
    {"biClrUsed", 46, 4, "Text17"},
    {"biClrImportant", 50, 4, "Text18"},
}};

// Bytes of the two headers: the 14-byte file header and the 40-byte information header.
inline constexpr int kHeadersSize = 54;

// The display text of each field, in the order of kHeaderFields (UTF-8).
using HeaderFieldTexts = std::array<std::string, kHeaderFields.size()>;

struct BitmapHeader {
    BitmapHeaderInfo info;
    HeaderFieldTexts texts;
};

// Shows whatever the bytes hold; nothing is validated. A field whose bytes are
// not all inside `bytes` shows empty text and is kept as 0.
BitmapHeader parse_bitmap_header(std::span<const std::uint8_t> bytes);

// Reads the headers of the file at `path`; throws FileError when it cannot be read.
BitmapHeader read_bitmap_header(const std::string& path);

// One magic byte as text: printable ASCII as itself, 0xA1-0xDF as the half-width
// katakana it encodes in Shift_JIS, anything else as a visible placeholder.
std::string magic_byte_text(std::uint8_t byte);

}  // namespace pelscan
