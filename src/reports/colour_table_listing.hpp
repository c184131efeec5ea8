#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap/bitmap_header.hpp"

namespace pelscan {

// The listing of the colour table whose entries are `table_bytes`: a title, the
// column line and one line per entry, or a one-line explanation when the
// picture has no table or `table_readable` is false.
std::string colour_table_listing(std::span<const std::uint8_t> table_bytes,
                                 const BitmapHeaderInfo& header, bool table_readable);

// The title line of the listing for a bit count ("モノクロ", "16色", "256色"), or
// nothing when pictures of that bit count have no table to list.
std::optional<std::string_view> colour_table_title(int bits);

// The bytes of the colour table of the file at `path` (blue, green, red,
// reserved for each entry), or nullopt when the table is not wholly in the
// file or the picture has no such table; throws FileError when the file cannot be read.
std::optional<std::vector<std::uint8_t>> read_colour_table(const std::string& path,
                                                           const BitmapHeaderInfo& header);

// Reads the colour table of the file at `path`, located with the header that was
// captured at Open time; throws FileError when the file cannot be read.
std::string list_colour_table(const std::string& path, const BitmapHeaderInfo& header);

}  // namespace pelscan
