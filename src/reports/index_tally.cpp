/*
 * Counts index bytes in eight tables, chosen by column modulo 8, and adds them into 64-bit totals
 * when a counter might overflow or when the totals are asked for.
 */
#include "reports/index_tally.hpp"

#include <cstring>
#include <limits>

namespace pelscan {

template <class Counter>
void IndexTally<Counter>::add_row(const std::uint8_t* row, std::int64_t width) {
    constexpr std::int64_t kMaxPending = std::numeric_limits<Counter>::max();
    // No counter can exceed the pixels pending. With 8-bit counters, 200 pending and a row of 60
    // make 260, above 255, so the tables are emptied first.
    if (pending_ + width > kMaxPending) flush();
    pending_ += width;
    std::int64_t x = 0;
    for (; x + 8 <= width; x += 8) {
        std::uint64_t eight;
        // Copying allows any row alignment; byte order only changes which table counts a pixel,
        // not the sum.
        std::memcpy(&eight, row + x, sizeof eight);
        ++part_[0][eight & 0xFF];
        ++part_[1][(eight >> 8) & 0xFF];
        ++part_[2][(eight >> 16) & 0xFF];
        ++part_[3][(eight >> 24) & 0xFF];
        ++part_[4][(eight >> 32) & 0xFF];
        ++part_[5][(eight >> 40) & 0xFF];
        ++part_[6][(eight >> 48) & 0xFF];
        ++part_[7][eight >> 56];
    }
    for (; x < width; ++x) ++part_[x & 7][row[x]];
}

template <class Counter>
const IndexCounts& IndexTally<Counter>::totals() {
    flush();
    return counts_;
}

template <class Counter>
void IndexTally<Counter>::flush() {
    for (std::size_t v = 0; v < 256; ++v) {
        for (auto& table : part_) {
            counts_[v] += table[v];
            table[v] = 0;
        }
    }
    pending_ = 0;
}

template class IndexTally<std::uint8_t>;
template class IndexTally<std::uint32_t>;

}  // namespace pelscan
