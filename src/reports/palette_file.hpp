#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <span>

#include "bitmap/files/byte_source.hpp"
#include "reports/listed_colour_table.hpp"
#include "reports/palette_export.hpp"

namespace pelscan {

// The bytes of a palette file of `table` in `format`; `name` is the palette's
// name (the picture's file name). A CSV needs every entry's pixel count, which
// is counted in `picture` (the whole file): nullopt when its pixels cannot be
// decoded. A picture without palette indices uses no entry: every count is 0.
std::optional<std::vector<std::uint8_t>> palette_file(PaletteFormat format,
                                                      const ListedColourTable& table,
                                                      std::string_view name,
                                                      std::span<const std::uint8_t> picture);
// The same with the picture read on demand, for a CSV in one pass over its pixels.
std::optional<std::vector<std::uint8_t>> palette_file(PaletteFormat format,
                                                      const ListedColourTable& table,
                                                      std::string_view name, ByteSource& picture);

}  // namespace pelscan
