#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "bitmap/bitmap_header.hpp"

namespace pelscan {

// The listing of the colour table whose entries are `table_bytes`: a title, the
// column line and one line per entry, or a one-line explanation when the
// picture has no table or `table_readable` is false.
std::string colour_table_listing(std::span<const std::uint8_t> table_bytes,
                                 const BitmapHeaderInfo& header, bool table_readable);

// Reads the colour table of the file at `path`, located with the header that was
// captured at Open time; throws FileError when the file cannot be read.
std::string list_colour_table(const std::string& path, const BitmapHeaderInfo& header);

}  // namespace pelscan
