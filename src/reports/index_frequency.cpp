/*
 * Counts how often each palette index occurs in a picture and formats the counts as text. Both
 * counting functions feed an IndexTally row by row and take its totals at the end; one walks
 * pixels in memory, the other reads blocks from a file.
 */
#include "reports/index_frequency.hpp"

#include <algorithm>
#include <vector>

#include "bitmap/text/text_format.hpp"

namespace pelscan {

IndexCounts count_index_frequency(const PixelIndexView& pixels, const RowProgress& progress) {
    IndexTally<> tally;
    for (std::int64_t y = 0; y < pixels.height; ++y) {
        if (progress) progress(row_progress_text(y, pixels.height));
        tally.add_row(pixels.data + y * pixels.stride, pixels.width);
    }
    return tally.totals();
}

IndexCounts count_index_frequency(const ReadOnlyFile& file, const PixelRows& rows,
                                  const RowProgress& progress) {
    // About a MiB of whole rows at a time, at least one.
    constexpr std::int64_t kBlock = std::int64_t{1} << 20;
    // A stride of 3000 gives 349 rows a block, and one above a MiB gives a single row. A stride of
    // 0 would divide by zero, so all rows then form one block.
    const std::int64_t per_block =
        rows.stride > 0 ? std::max<std::int64_t>(1, kBlock / rows.stride) : rows.rows;
    IndexTally<> tally;
    std::vector<std::uint8_t> block;
    for (std::int64_t first = 0; first < rows.rows; first += per_block) {
        // The final block takes what is left: 1000 rows at 349 a block split into 349, 349 and
        // 302.
        const std::int64_t n = std::min(per_block, rows.rows - first);
        // The last row need not be padded in the file.
        block.resize(static_cast<std::size_t>((n - 1) * rows.stride + rows.row_bytes));
        file.read_into(static_cast<std::uint64_t>(rows.offset + first * rows.stride), block);
        for (std::int64_t y = 0; y < n; ++y) {
            if (progress) progress(row_progress_text(first + y, rows.rows));
            tally.add_row(block.data() + y * rows.stride, rows.width);
        }
    }
    return tally.totals();
}

std::string format_frequency_listing(const IndexCounts& counts) {
    std::string text;
    // Only a size estimate; the string can still grow.
    text.reserve(counts.size() * (4 + 8 + kCrLf.size()));  // index, count, line break
    for (std::size_t v = 0; v < counts.size(); ++v) {
        text += right_aligned(spaced_decimal_text(static_cast<std::int64_t>(v)), 4);
        text += right_aligned(spaced_decimal_text(counts[v]), 8);
        text += kCrLf;
    }
    return text;
}

}  // namespace pelscan
