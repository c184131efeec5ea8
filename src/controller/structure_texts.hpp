#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/picture_rows.hpp"
#include "bitmap/decoding/pixel_byte_map.hpp"
#include "controller/structure_model.hpp"
#include "reports/check_report.hpp"

namespace pelscan {

// Short texts of the structure window, made here so that they can be tested
// without a window.

// A pixel count that fits under a swatch: 999, 12.3k, 4.5M.
std::string compact_count_text(std::int64_t count);

// "索引 5  #FF8000\n1234 画素 (12.34%)", "未使用" for unused entries.
std::string swatch_tooltip_text(const StructureSwatch& swatch, bool from_table);

// The probe's status line for pixel (x, y), counted from the top row: the
// position, the palette index, the colour and the file offset it came from;
// empty where the row cannot be read.
std::string pixel_probe_text(PictureRows& rows, std::int64_t x, std::int64_t y);

// Where a 1-, 2- or 4-bit pixel lies in its byte, bit 0 being the byte's
// lowest as masks count them: "ビット 4-4"; empty for whole-byte pixels.
std::string pixel_bits_text(const PixelOrigin& origin);

// A byte in binary, bit 7 first, the pixel's bits in brackets: "101[0]1000".
std::string byte_bits_text(std::uint8_t byte, const PixelOrigin& origin);

// The counts of a check report on one line, "エラー 1 件・警告 2 件・情報 0 件", also
// for a report without findings (check_summary_text lays them out for the listing box).
std::string finding_counts_text(std::span<const Finding> findings);

// A region of the byte map as the window names it: "カラーテーブル", "隙間"...
std::string_view region_kind_text(RegionKind kind);

// A header field's meaning in the window's words: "Windows ビットマップ",
// "ビット 24-31 (8 ビット)"; constant names such as BI_RGB stay as they are.
std::string meaning_in_japanese(std::string_view english);

// "<file name> の構造 - pelscan"
std::string structure_window_title(const std::string& file_name);

}  // namespace pelscan
