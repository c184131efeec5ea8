#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bitmap/format/bmp_format.hpp"
#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

// The file header and a 40-byte information header, each field read at its
// 40-byte place whatever information header the file really has. This is the
// reading the main window's 16 field boxes and `pelscan-cli header` show, and
// the one the window's own commands have always gone by (the frequency count
// and the rotation test biBitCount; grey and the colour table listing find
// the table at 14 + biSize). It is a reading of the model's first bytes, not
// a model of its own: everything else reads BmpLayout.

struct HeaderField {
    std::string_view name;  // the BMP standard's name
    bmp::FieldSpot spot;    // counted from the start of the file
};

// The 16 fields in file order.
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

// Positions in kHeaderFields.
enum class HeaderFieldId : std::size_t {
    bfType,
    bfSize,
    bfReserved1,
    bfReserved2,
    bfOffBits,
    biSize,
    biWidth,
    biHeight,
    biPlanes,
    biBitCount,
    biCompression,
    biSizeImage,
    biXPelsPerMeter,
    biYPelsPerMeter,
    biClrUsed,
    biClrImportant,
};

struct BitmapHeaderInfo {
    // Each field as the signed little-endian number its bytes hold (bfType:
    // its two bytes, the first one low); nothing when the file ends before
    // the field's last byte. All empty until a file is opened.
    std::array<std::optional<std::int32_t>, kHeaderFields.size()> values{};

    // A field's value, 0 when the file does not reach it.
    std::int32_t operator[](HeaderFieldId id) const {
        return values[static_cast<std::size_t>(id)].value_or(0);
    }
    std::int32_t bfSize() const { return (*this)[HeaderFieldId::bfSize]; }
    std::int32_t bfOffBits() const { return (*this)[HeaderFieldId::bfOffBits]; }
    std::int32_t biSize() const { return (*this)[HeaderFieldId::biSize]; }
    std::int32_t biWidth() const { return (*this)[HeaderFieldId::biWidth]; }
    std::int32_t biHeight() const { return (*this)[HeaderFieldId::biHeight]; }
    std::int32_t biBitCount() const { return (*this)[HeaderFieldId::biBitCount]; }
    std::int32_t biCompression() const { return (*this)[HeaderFieldId::biCompression]; }
    std::int32_t biClrUsed() const { return (*this)[HeaderFieldId::biClrUsed]; }
    bool compression_is(bmp::Compression c) const {
        return static_cast<std::uint32_t>(biCompression()) == static_cast<std::uint32_t>(c);
    }
    bool operator==(const BitmapHeaderInfo&) const = default;
};

BitmapHeaderInfo read_bitmap_header(const BmpLayout& layout);

// What a field box shows: bfType as its two characters, every other field in
// decimal, nothing for a field the file does not reach (UTF-8).
std::string header_field_text(const BitmapHeaderInfo& header, std::size_t index);

}  // namespace pelscan
