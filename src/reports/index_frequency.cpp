/*
 * Counts how many pixels hold each index value by feeding the rows to a tally, and writes such
 * counts out as a text listing.
 */
#include "reports/index_frequency.hpp"

#include "bitmap/text_format.hpp"

namespace pelscan {

IndexCounts count_index_frequency(const PixelIndexView& pixels, const RowProgress& progress) {
    IndexTally<> tally;
    for (std::int64_t y = 0; y < pixels.height; ++y) {
        if (progress) progress(row_progress_text(y, pixels.height));
        // Rows are found by stride but counted by width, so any bytes between them stay out of the
        // counts.
        tally.add_row(pixels.data + y * pixels.stride, pixels.width);
    }
    return tally.totals();
}

std::string format_frequency_listing(const IndexCounts& counts) {
    std::string text;
    text.reserve(counts.size() * (4 + 8 + kCrLf.size()));  // index, count, line break
    for (std::size_t v = 0; v < counts.size(); ++v) {
        text += right_aligned(spaced_decimal_text(static_cast<std::int64_t>(v)), 4);
        text += right_aligned(spaced_decimal_text(counts[v]), 8);
        text += kCrLf;
    }
    return text;
}

}  // namespace pelscan
