#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bitmap/bmp_decoder.hpp"
#include "controller/structure_model.hpp"

namespace pelscan {

// Short texts of the structure window, made here so that they can be tested
// without a window.

// A pixel count that fits under a swatch: 999, 12.3k, 4.5M.
std::string compact_count_text(std::int64_t count);

// "索引 5  #FF8000\n1234 画素 (12.34%)", "未使用" for unused entries.
std::string swatch_tooltip_text(const StructureSwatch& swatch, bool from_table);

// The probe's status line for pixel (x, y), counted from the top row: the
// position, the palette index, the colour and the file offset it came from.
std::string pixel_probe_text(const DecodedImage& image, std::int64_t x, std::int64_t y);

// A region of the byte map as the window names it: "カラーテーブル", "隙間"...
std::string_view region_kind_text(RegionKind kind);

// A header field's meaning in the window's words: "Windows ビットマップ",
// "ビット 24-31 (8 ビット)"; constant names such as BI_RGB stay as they are.
std::string meaning_in_japanese(std::string_view english);

// "<file name> の構造 - pelscan"
std::string structure_window_title(const std::string& file_name);

}  // namespace pelscan
