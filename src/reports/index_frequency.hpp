#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "bitmap/pixel_index_matrix.hpp"

namespace pelscan {

using IndexCounts = std::array<std::int64_t, 256>;

// How many pixels use each palette index; `progress` hears each row's caption first.
IndexCounts count_index_frequency(const PixelIndexView& pixels, const RowProgress& progress);

// The same count tallied in `Counter`s, which are added into the totals before
// a row could overflow them; rows must be narrower than the Counter's range.
// The program tallies in 32 bits; std::uint8_t lets a test reach the flush.
template <class Counter>
IndexCounts count_index_frequency_in(const PixelIndexView& pixels, const RowProgress& progress);

// 256 lines "index count" CR LF, with spaced decimal numbers right-aligned to 4 and 8.
std::string format_frequency_listing(const IndexCounts& counts);

}  // namespace pelscan
