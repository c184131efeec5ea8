#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap/format/bmp_layout.hpp"
#include "reports/listed_colour_table.hpp"

namespace pelscan {

// The listing of a colour table: a title, the column line and one line per
// entry (three-byte entries without the reserved column), or a one-line
// explanation when there is no table to list.
std::string colour_table_listing(const ListedColourTable& table);

// The title line of the listing for a bit count ("モノクロ", "16色", "256色"), or
// nothing when pictures of that bit count have no table to list.
std::optional<std::string_view> colour_table_title(int bits);

// Reads the colour table of the file at `path`, located with the model that was
// read at Open time; throws FileError when the file cannot be read.
std::string list_colour_table(const std::string& path, const BmpLayout& layout);

}  // namespace pelscan
