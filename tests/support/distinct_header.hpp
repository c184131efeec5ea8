#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "support/bmp_writer.hpp"

namespace pelscan::testing {

// A file whose 16 header fields all hold different values, some negative and
// bfSize past 2^31: a field read from another's offset, or shown in another's
// box, shows up, and so does a field read unsigned.
inline BmpFields distinct_header_fields() {
    BmpFields bmp;
    bmp.width = 3;
    bmp.height = -7;  // top-down
    bmp.bits = 24;
    bmp.planes = 1;
    bmp.compression = 3;
    bmp.reserved1 = -2;
    bmp.reserved2 = 513;
    bmp.x_pels = 11;
    bmp.y_pels = 12;
    bmp.clr_used = 13;
    bmp.clr_important = 14;
    bmp.size_image = 15;
    bmp.file_size = static_cast<std::int32_t>(0x80000001u);  // 2^31 + 1 shows negative
    bmp.off_bits = 77;
    return bmp;
}

struct FieldText {
    std::string_view name;
    std::string_view text;
};

// The fields of make_bmp(distinct_header_fields()) in file order, each with
// the text its field box shows.
inline constexpr std::array<FieldText, 16> kDistinctHeaderTexts{{
    {"bfType", "BM"},
    {"bfSize", "-2147483647"},
    {"bfReserved1", "-2"},
    {"bfReserved2", "513"},
    {"bfOffBits", "77"},
    {"biSize", "40"},
    {"biWidth", "3"},
    {"biHeight", "-7"},
    {"biPlanes", "1"},
    {"biBitCount", "24"},
    {"biCompression", "3"},
    {"biSizeImage", "15"},
    {"biXPelsPerMeter", "11"},
    {"biYPelsPerMeter", "12"},
    {"biClrUsed", "13"},
    {"biClrImportant", "14"},
}};

}  // namespace pelscan::testing
