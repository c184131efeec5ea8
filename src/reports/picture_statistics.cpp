/*
 * Counts how a picture uses its colours while its rows are being decoded. Each row goes to
 * PictureCounter::take, which creates the index or direct-colour tally when the first row of that
 * kind comes; finish then turns the totals into statistics. It must be called after the last row,
 * with the report of the same decode.
 */
#include "reports/picture_statistics.hpp"

#include <algorithm>

namespace pelscan {

namespace {

void count_indices(IndexTally<>& tally, const DecodedRow& row, std::vector<std::uint8_t>& kept,
                   std::int64_t& undefined) {
    const auto width = static_cast<std::int64_t>(row.defined.size());
    const std::uint8_t* defined = row.defined.data();
    if (row.undefined == 0) {
        tally.add_row(row.indices.data(), width);
        return;
    }
    // Rows with undefined pixels are rare (run-length skips, cut files): gather
    // the defined indices and count those.
    kept.clear();
    // With defined flags 1 1 0 0 1, three indices are kept and `undefined` grows by 2.
    for (std::int64_t x = 0; x < width; ++x) {
        if (defined[x] != 0) {
            kept.push_back(row.indices[static_cast<std::size_t>(x)]);
        } else {
            ++undefined;
        }
    }
    tally.add_row(kept.data(), static_cast<std::int64_t>(kept.size()));
}

void finish_indexed(PictureStatistics& stats, const IndexCounts& totals) {
    const BmpLayout& layout = stats.report.layout;
    // The clamp keeps the shift within 1 to 8, so there are 2 to 256 counts; 4 bits give 16.
    const std::int64_t indices = std::int64_t{1} << std::clamp(layout.bit_count, 1, 8);
    stats.counts.assign(totals.begin(), totals.begin() + indices);
    stats.out_of_range = stats.report.out_of_range_pixels;
    // Entries beyond the last possible index are not listed as unused: a 4-bit picture with 20
    // entries has 16 checked.
    const std::int64_t entries = std::min(layout.table_entries, indices);
    for (std::int64_t i = 0; i < entries; ++i) {
        if (stats.counts[static_cast<std::size_t>(i)] == 0)
            stats.unused.push_back(static_cast<int>(i));
    }
}

}  // namespace

PictureStatistics picture_statistics(std::span<const std::uint8_t> bytes) {
    SpanSource source(bytes);
    return picture_statistics(source);
}

PictureStatistics picture_statistics(ByteSource& source) {
    PictureCounter counter;
    const DecodeReport report = decode_bmp_rows(
        source, [](const DecodeReport&) {}, [&](const DecodedRow& row) { counter.take(row); },
        RowColours::indices_if_indexed);
    return counter.finish(report);
}

void PictureCounter::take(const DecodedRow& row) {
    if (!row.indices.empty()) {
        if (!indexed_) indexed_.emplace();
        count_indices(*indexed_, row, kept_, undefined_);
        return;
    }
    if (!direct_) direct_.emplace();
    undefined_ += direct_->add_row(row);
}

PictureStatistics PictureCounter::finish(const DecodeReport& report) {
    PictureStatistics stats;
    stats.report = report;
    if (!stats.report.decoded) return stats;
    stats.pixels = stats.report.width * stats.report.height;
    stats.undefined = undefined_;

    // When no row came, neither tally exists and the layout decides the kind; an indexed picture
    // then still gets its list of counts.
    if (indexed_ || (!direct_ && stats.report.layout.indexed())) {
        stats.kind = PictureKind::indexed;
        finish_indexed(stats, indexed_ ? indexed_->totals() : IndexCounts{});
        return stats;
    }
    stats.kind = PictureKind::direct;
    if (direct_) stats.direct = direct_->summary();
    return stats;
}

}  // namespace pelscan
