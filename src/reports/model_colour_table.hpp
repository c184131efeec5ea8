#pragma once

#include <cstdint>
#include <span>

#include "bitmap/format/bmp_layout.hpp"
#include "reports/listed_colour_table.hpp"

namespace pelscan {

// The colour table as the model places it, for every bit count: the entries
// the header announces that lie wholly in the file, before the pixels when
// those start after the table (a 2-bit picture's table and the optional table
// of a 16-, 24- or 32-bit picture included). This is the table the palette
// export, the structure window's swatches and the statistics go by; only the
// 表示 listing keeps its own reading. `bytes` starts at the start of the file
// and holds at least the table. State no_table when the header announces no
// entries, unreadable when the pixels or the end of the file cut the entries
// a picture needs (all the announced ones, at most 2^bits for indices).
ListedColourTable model_colour_table(std::span<const std::uint8_t> bytes, const BmpLayout& layout);

}  // namespace pelscan
