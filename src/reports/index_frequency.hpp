#pragma once

#include <cstdint>
#include <string>

#include "bitmap/files/file_access.hpp"
#include "bitmap/format/pixel_index_view.hpp"
#include "bitmap/format/pixel_rows.hpp"
#include "reports/index_tally.hpp"

namespace pelscan {

// How many pixels use each palette index; `progress` hears each row's caption first.
IndexCounts count_index_frequency(const PixelIndexView& pixels, const RowProgress& progress);

// The same for the rows `rows` places in `file`, read a block of rows at a
// time as they are counted, so that the picture is never held whole.
IndexCounts count_index_frequency(const ReadOnlyFile& file, const PixelRows& rows,
                                  const RowProgress& progress);

// 256 lines "index count" CR LF, with spaced decimal numbers right-aligned to 4 and 8.
std::string format_frequency_listing(const IndexCounts& counts);

}  // namespace pelscan
