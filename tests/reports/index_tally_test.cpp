#include "reports/index_tally.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pelscan {
namespace {

// One-byte counters reach the flush into the totals every row or two.
TEST(IndexTally, NarrowCountersAreAddedUpBeforeTheyOverflow) {
    IndexTally<std::uint8_t> narrow;
    IndexTally<> wide;
    IndexCounts expected{};
    std::vector<std::uint8_t> row(203);
    for (int y = 0; y < 40; ++y) {
        for (std::size_t x = 0; x < row.size(); ++x) {
            // Long runs of index 7 put 8 x 25 of them on each table in one row.
            row[x] = x < 200 ? 7 : static_cast<std::uint8_t>(y * 3 + static_cast<int>(x));
            ++expected[row[x]];
        }
        narrow.add_row(row.data(), static_cast<std::int64_t>(row.size()));
        wide.add_row(row.data(), static_cast<std::int64_t>(row.size()));
    }
    EXPECT_EQ(narrow.totals(), expected);
    EXPECT_EQ(wide.totals(), expected);
    // Totals can be asked for on the way and counting goes on.
    narrow.add_row(row.data(), 1);
    ++expected[7];
    EXPECT_EQ(narrow.totals(), expected);
}

}  // namespace
}  // namespace pelscan
