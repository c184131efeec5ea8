#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap/decoding/picture_rows.hpp"
#include "bitmap/decoding/pixel_byte_map.hpp"
#include "controller/structure_model.hpp"

namespace pelscan {

// Texts and look-ups of the structure window's バイト tab, made here so that
// they can be tested without a window.

// The offset column: eight hex digits, more for a file past 4 GiB.
std::string row_offset_text(std::int64_t offset, std::int64_t file_size);

// An offset typed in the 移動 box: decimal, or hex after 0x; spaces around are
// allowed. Nothing for anything else, a negative number or one past 2^62.
std::optional<std::int64_t> parse_offset_text(std::string_view text);

// The region a byte is coloured by: the last region (by start) that holds
// it, so that the structure an overlap runs into shows; -1 past the end.
int region_of_byte(std::span<const StructureRegion> regions, std::int64_t offset);
bool byte_in_overlap(std::span<const StructureOverlap> overlaps, std::int64_t offset);

// The header field or colour table entry holding the byte, or null.
const StructureField* field_of_byte(const StructureModel& model, std::int64_t offset);

// The status line: "オフセット 1234 (0x4D2)  情報ヘッダ  biWidth", the region
// and, where there is one, the field.
std::string byte_place_text(const StructureModel& model, std::int64_t offset);

// The data line for the cursor: the byte, u16, u32 and i32 little-endian from
// it (those that fit in the file), and inside the colour table the entry,
// inside the pixels the pixel(s) the byte holds or made (`map` may be null),
// their values read from `rows`, the map's picture as decoded (read from the
// file for a large one; may be null).
std::string byte_data_text(const StructureModel& model, const PixelByteMap* map, PictureRows* rows,
                           std::int64_t offset);

// The pixels of a byte, for marking them in the 画素 tab; empty without a map.
std::vector<PixelRun> pixels_of_cursor(const PixelByteMap* map, std::int64_t offset);

}  // namespace pelscan
