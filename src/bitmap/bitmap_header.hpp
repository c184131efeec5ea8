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
};

// Read in this order, one after another from offset 0.
inline constexpr std::array<HeaderField, 16> kHeaderFields{{
    {"bfType", bmp::file_header::bfType},
    {"bfSize", bmp::file_header::bfSize},
    {"bfReserved1", bmp::file_header::bfReserved1},
    {"bfReserved2", bmp::file_header::bfReserved2},
    {"bfOffBits", bmp::file_header::bfOffBits},
    {"biSize", bmp::in_file(bmp::info_header::biSize)},
    {"biWidth", bmp::in_file(bmp::info_header::biWidth)},
    {"biHeight", bmp::in_file(bmp::info_header::biHeight)},
    {"biPlanes", bmp::in_file(bmp::info_header::biPlanes)},
    {"biBitCount", bmp::in_file(bmp::info_header::biBitCount)},
    {"biCompression", bmp::in_file(bmp::info_header::biCompression)},
    {"biSizeImage", bmp::in_file(bmp::info_header::biSizeImage)},
    {"biXPelsPerMeter", bmp::in_file(bmp::info_header::biXPelsPerMeter)},
    {"biYPelsPerMeter", bmp::in_file(bmp::info_header::biYPelsPerMeter)},
    {"biClrUsed", bmp::in_file(bmp::info_header::biClrUsed)},
    {"biClrImportant", bmp::in_file(bmp::info_header::biClrImportant)},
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

}  // namespace pelscan
