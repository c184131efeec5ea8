/*
 * Checks how often each palette index occurs in an 8-bit picture, from the raw count to the text
 * shown to the user. The controller tests open a picture, ask for the listing and read the text,
 * the captions and the order of calls back from a recording view. The others call the counting and
 * formatting functions directly and compare them with sums, fixed numbers or a plain
 * pixel-by-pixel count. Throughout, row padding must not be counted, and progress captions come
 * once per row, in row order.
 */
#include "reports/index_frequency.hpp"

#include <gtest/gtest.h>

#include "support/random_rows.hpp"

#include <numeric>
#include <random>
#include <vector>

#include "support/controller_fixture.hpp"

namespace pelscan {
namespace {

using testing::Bytes;
using testing::ControllerTest;

// Steps over index line ends, then returns that line with its own CR LF. Lines count from 0, and
// the listing must have more than index of them.
std::string line_of(const std::string& listing, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) start = listing.find("\r\n", start) + 2;
    return listing.substr(start, listing.find("\r\n", start) + 2 - start);
}

TEST_F(ControllerTest, FrequencyListsAll256IndicesExactly) {
    open_bytes(testing::make_8bit_bmp(4, 1, Bytes{0, 0, 5, 255}));
    controller.list_index_frequency();
    const std::string& listing = view.listing;
    EXPECT_EQ(line_of(listing, 0), "   0       2\r\n");
    EXPECT_EQ(line_of(listing, 1), "   1       0\r\n");
    EXPECT_EQ(line_of(listing, 5), "   5       1\r\n");
    EXPECT_EQ(line_of(listing, 255), " 255       1\r\n");
    // A line is 4 characters of index, 8 of count and 2 of line end, 14 in all while the count has
    // at most 7 digits.
    EXPECT_EQ(listing.size(), 256u * 14u);  // every line, the last too, ends with CR LF
    EXPECT_EQ(listing.substr(listing.size() - 2), "\r\n");
}

// An index that does not occur keeps its line, so the listing still starts at 0.
TEST_F(ControllerTest, FrequencyOfAPictureWithoutIndexZero) {
    open_bytes(testing::make_8bit_bmp(2, 2, Bytes{1, 2, 3, 4}));
    controller.list_index_frequency();
    EXPECT_EQ(view.listing.substr(0, 14), "   0       0\r\n");
}

// The negative height stores the rows top-down; four rows give four captions. They number rows
// from 0 and show the last row's number, not the row count, hence 3/ 3 at the end.
TEST_F(ControllerTest, FrequencyCountsRealPixelsOnlyWithRowCaptions) {
    // 3 wide: the padding byte 0xEE of each row is not a pixel.
    open_bytes(testing::make_8bit_bmp(3, -4, Bytes{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, 0xEE));
    controller.list_index_frequency();
    EXPECT_EQ(line_of(view.listing, 1), "   1       3\r\n");
    EXPECT_EQ(line_of(view.listing, 0xEE), " 238       0\r\n");
    std::vector<std::string> captions;
    for (const auto& call : view.calls) {
        if (call.op == "set_progress_text") captions.push_back(call.text);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{" 0/ 3", " 1/ 3", " 2/ 3", " 3/ 3"}));
    EXPECT_EQ(view.progress, " 3/ 3");  // the last caption stays
    // Captions all come before the listing.
    EXPECT_EQ(view.ops().back(), "show_index_frequency");
}

TEST(IndexFrequency, CountsAddUpToTheRealPixels) {
    Bytes indices(13 * 7);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint8_t>(i * 31 % 200);
    const Bytes bytes = testing::make_8bit_bmp(13, 7, indices);
    const auto rows = index_pixel_rows(read_bmp_layout(bytes));
    // Fatal, because rows is dereferenced next.
    ASSERT_TRUE(rows);
    const IndexCounts counts = count_index_frequency(view_pixel_rows(bytes, *rows), nullptr);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), std::int64_t{0}), 13 * 7);
    EXPECT_EQ(counts[0xEE], 0);
}

// Seven digits just fill the count's column. A longer count widens its line instead of being cut,
// and the space after the index stays.
TEST(IndexFrequency, LongCountsStayWhole) {
    IndexCounts counts{};
    counts[0] = 123456789;
    counts[1] = 1234567;
    const std::string listing = format_frequency_listing(counts);
    EXPECT_EQ(line_of(listing, 0), "   0 123456789\r\n");
    EXPECT_EQ(line_of(listing, 1), "   1 1234567\r\n");
}

TEST_F(ControllerTest, FrequencyAfterGreyCountsTheSameIndices) {
    open_bytes(testing::make_8bit_bmp(4, 1, Bytes{9, 9, 8, 7}));
    controller.list_index_frequency();
    // A copy, since the second listing replaces the text in the view.
    const std::string before = view.listing;
    controller.convert_to_grey();
    controller.list_index_frequency();
    EXPECT_EQ(view.listing, before);
}

using testing::RandomRows;

struct Size {
    std::int64_t width;
    std::int64_t height;
};

// The yardstick for the real counter: it fetches pixels one at a time by position and leaves the
// stride to the view.
IndexCounts plain_counts(const PixelIndexView& pixels) {
    IndexCounts counts{};
    for (std::int64_t y = 0; y < pixels.height; ++y) {
        for (std::int64_t x = 0; x < pixels.width; ++x) ++counts[pixels.at(x, y)];
    }
    return counts;
}

TEST(FrequencyCount, EqualsAPlainCountForOddWidthsAndStrides) {
    unsigned seed = 11;
    for (const Size size : {Size{1, 1}, Size{3, 2}, Size{5, 7}, Size{31, 3}, Size{33, 17},
                            Size{1001, 9}, Size{4096, 2}}) {
        // Rows without padding, with one spare byte and with 61. Each picture also gets its own
        // seed.
        for (const std::int64_t stride : {size.width, size.width + 1, size.width + 61}) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) +
                         " stride " + std::to_string(stride));
            const RandomRows pixels(size.width, size.height, stride, seed++);
            std::vector<std::string> captions;
            const IndexCounts counts = count_index_frequency(
                pixels.view, [&](const std::string& text) { captions.push_back(text); });
            EXPECT_EQ(counts, plain_counts(pixels.view));
            // Fatal, because the loop below indexes captions by row.
            ASSERT_EQ(captions.size(), static_cast<std::size_t>(size.height));
            for (std::int64_t y = 0; y < size.height; ++y) {
                EXPECT_EQ(captions[static_cast<std::size_t>(y)], row_progress_text(y, size.height));
            }
        }
    }
}

// Read from a file a block of rows at a time: across block boundaries, and
// with a last row that the file does not pad, the same counts and captions.
TEST(FrequencyCount, FromAFileEqualsTheCountInMemory) {
    testing::TempFolder folder;
    for (const Size size : {Size{3001, 800}, Size{5, 3}, Size{1 << 20, 2}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const std::int64_t stride = (size.width + 3) / 4 * 4;
        const RandomRows pixels(size.width, size.height, stride, 7);
        PixelRows rows{100, size.width, size.height, size.width, stride};
        // The last row ends with its pixels, not its padding. For 5 x 3 the stride is 8, so the
        // length is 2 * 8 + 5 = 21 and the file has 121 bytes with the 100 in front.
        const auto length = static_cast<std::size_t>((size.height - 1) * stride + size.width);
        Bytes file(100 + length, 0xEE);
        std::copy(pixels.view.data, pixels.view.data + length, file.begin() + 100);
        const std::string path = folder.file("rows.bin");
        testing::write_bytes(path, file);
        std::vector<std::string> from_file;
        std::vector<std::string> in_memory;
        const IndexCounts counts = count_index_frequency(
            ReadOnlyFile(path), rows, [&](const std::string& t) { from_file.push_back(t); });
        EXPECT_EQ(counts, count_index_frequency(
                              pixels.view, [&](const std::string& t) { in_memory.push_back(t); }));
        EXPECT_EQ(from_file, in_memory);
    }
}

TEST(FrequencyCount, OneIndexEverywhereAndEveryIndexOnce) {
    std::vector<std::uint8_t> same(3000 * 5, 200);
    // Width 2999 in a stride of 3000 leaves one spare byte per row that also holds 200. Counting
    // it would give 15000 instead of 14995.
    const IndexCounts counts = count_index_frequency({same.data(), 2999, 5, 3000}, nullptr);
    IndexCounts expected{};
    expected[200] = 2999 * 5;
    EXPECT_EQ(counts, expected);

    std::vector<std::uint8_t> ramp(256);
    for (int v = 0; v < 256; ++v) ramp[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
    IndexCounts ones{};
    ones.fill(1);
    EXPECT_EQ(count_index_frequency({ramp.data(), 256, 1, 256}, nullptr), ones);
}

}  // namespace
}  // namespace pelscan
