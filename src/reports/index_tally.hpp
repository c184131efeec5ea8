#pragma once

#include <array>
#include <cstdint>

namespace pelscan {

using IndexCounts = std::array<std::int64_t, 256>;

// Counts byte-sized palette indices row by row. Eight tables take turns, so
// runs of one index do not wait on the same counter; 32-bit counters halve the
// tables' cache footprint and are added into the totals before any could overflow.
class IndexTally {
  public:
    void add_row(const std::uint8_t* row, std::int64_t width);
    // The counts of every row added so far.
    const IndexCounts& totals();

  private:
    void flush();

    std::uint32_t part_[8][256] = {};
    IndexCounts counts_{};
    std::int64_t pending_ = 0;
};

}  // namespace pelscan
