/*
 * Checks the count of how often each of the 256 palette indices occurs in an 8-bit picture, and
 * the listing made from it. index_pixel_rows works out where the rows lie, count_index_frequency
 * walks them and can report progress, and format_frequency_listing writes one line per index. Only
 * real pixels count, so row padding must stay out of the totals. The controller tests follow the
 * same path through the command and the recorded view.
 */
#include "reports/index_frequency.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "support/controller_fixture.hpp"

namespace pelscan {
namespace {

using testing::Bytes;
using testing::ControllerTest;

// Skips index line ends and returns the line with its own CR LF. The line must exist, because a
// search that finds nothing would give a meaningless start.
std::string line_of(const std::string& listing, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) start = listing.find("\r\n", start) + 2;
    return listing.substr(start, listing.find("\r\n", start) + 2 - start);
}

TEST_F(ControllerTest, FrequencyListsAll256IndicesExactly) {
    open_bytes(testing::make_8bit_bmp(4, 1, Bytes{0, 0, 5, 255}));
    controller.list_index_frequency_command();
    const std::string& listing = view.listing;
    EXPECT_EQ(line_of(listing, 0), "   0       2\r\n");
    EXPECT_EQ(line_of(listing, 1), "   1       0\r\n");
    EXPECT_EQ(line_of(listing, 5), "   5       1\r\n");
    EXPECT_EQ(line_of(listing, 255), " 255       1\r\n");
    // A line is an index 4 wide, a count 8 wide and CR LF, 14 bytes in all. The total holds while
    // the counts fit their column.
    EXPECT_EQ(listing.size(), 256u * 14u);  // every line, the last too, ends with CR LF
    EXPECT_EQ(listing.substr(listing.size() - 2), "\r\n");
}

TEST_F(ControllerTest, FrequencyOfAPictureWithoutIndexZero) {
    open_bytes(testing::make_8bit_bmp(2, 2, Bytes{1, 2, 3, 4}));
    controller.list_index_frequency_command();
    // Indices that do not occur are still listed, with a count of 0.
    EXPECT_EQ(view.listing.substr(0, 14), "   0       0\r\n");
}

TEST_F(ControllerTest, FrequencyCountsRealPixelsOnlyWithRowCaptions) {
    // 3 wide: the padding byte 0xEE of each row is not a pixel.
    open_bytes(testing::make_8bit_bmp(3, -4, Bytes{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, 0xEE));
    controller.list_index_frequency_command();
    EXPECT_EQ(line_of(view.listing, 1), "   1       3\r\n");
    EXPECT_EQ(line_of(view.listing, 0xEE), " 238       0\r\n");
    std::vector<std::string> captions;
    for (const auto& call : view.calls) {
        if (call.op == "set_progress_text") captions.push_back(call.text);
    }
    // Each of the 4 rows sets one caption. Both numbers count from 0, so the last one reads 3 of
    // 3.
    EXPECT_EQ(captions, (std::vector<std::string>{" 0/ 3", " 1/ 3", " 2/ 3", " 3/ 3"}));
    EXPECT_EQ(view.progress, " 3/ 3");  // the last caption stays
    // Captions all come before the listing.
    EXPECT_EQ(view.ops().back(), "show_index_frequency");
}

TEST(IndexFrequency, CountsAddUpToTheRealPixels) {
    Bytes indices(13 * 7);
    // The values stay below 200, so no pixel has the index 0xEE, which is 238. A count there would
    // have to come from outside the pixels. Rows of 13 take 16 bytes, which leaves 3 bytes of
    // padding in each.
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint8_t>(i * 31 % 200);
    const Bytes bytes = testing::make_8bit_bmp(13, 7, indices);
    const auto rows = index_pixel_rows(parse_bitmap_header(bytes).info, bytes.size());
    ASSERT_TRUE(rows);
    // The null argument counts without progress reports.
    const IndexCounts counts = count_index_frequency(view_pixel_rows(bytes, *rows), nullptr);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), std::int64_t{0}), 13 * 7);
    EXPECT_EQ(counts[0xEE], 0);
}

TEST(IndexFrequency, LongCountsStayWhole) {
    IndexCounts counts{};
    counts[0] = 123456789;
    counts[1] = 1234567;
    const std::string listing = format_frequency_listing(counts);
    // Nine digits overflow the 8-wide column. The line grows instead of losing digits, and one
    // space still separates the count from the index.
    EXPECT_EQ(line_of(listing, 0), "   0 123456789\r\n");
    EXPECT_EQ(line_of(listing, 1), "   1 1234567\r\n");
}

TEST_F(ControllerTest, FrequencyAfterGreyCountsTheSameIndices) {
    open_bytes(testing::make_8bit_bmp(4, 1, Bytes{9, 9, 8, 7}));
    controller.list_index_frequency_command();
    const std::string before = view.listing;
    controller.grey_command();
    controller.list_index_frequency_command();
    // Turning an 8-bit picture grey changes its table and not its pixels, so the counts stay the
    // same.
    EXPECT_EQ(view.listing, before);
}

}  // namespace
}  // namespace pelscan
