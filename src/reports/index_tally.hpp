#pragma once

#include <array>
#include <cstdint>

namespace pelscan {

using IndexCounts = std::array<std::int64_t, 256>;

// Counts byte-sized palette indices row by row. Eight tables take turns, so
// runs of one index do not wait on the same counter; narrow counters keep the
// tables small in the cache and are added into the totals before any could
// overflow, so rows must be narrower than the Counter's range. The program
// tallies in 32 bits; std::uint8_t lets a test reach the flush.
template <class Counter = std::uint32_t>
class IndexTally {
  public:
    void add_row(const std::uint8_t* row, std::int64_t width);
    // The counts of every row added so far.
    const IndexCounts& totals();

  private:
    void flush();

    Counter part_[8][256] = {};
    IndexCounts counts_{};
    std::int64_t pending_ = 0;
};

extern template class IndexTally<std::uint8_t>;
extern template class IndexTally<std::uint32_t>;

}  // namespace pelscan
