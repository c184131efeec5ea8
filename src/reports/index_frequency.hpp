#pragma once

#include <cstdint>
#include <string>

#include "bitmap/pixel_index_view.hpp"
#include "reports/index_tally.hpp"

namespace pelscan {

// How many pixels use each palette index; `progress` hears each row's caption first.
IndexCounts count_index_frequency(const PixelIndexView& pixels, const RowProgress& progress);

// 256 lines "index count" CR LF, with spaced decimal numbers right-aligned to 4 and 8.
std::string format_frequency_listing(const IndexCounts& counts);

}  // namespace pelscan
