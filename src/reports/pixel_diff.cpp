/*
 * Reduces pairs of decoded rows to one running result: counts, a bounding box, the largest channel
 * difference and the first differing pixels. Each add_row call first tries to settle the whole row
 * at once, then scans it in chunks and single pixels, gathering row totals in locals and early
 * pixels in row_first_. Only a row with a difference reaches the box and keep_first, which merges
 * its pixels into the sorted list, so rows may come in any order.
 */
#include "reports/pixel_diff.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pelscan {

namespace {

constexpr std::size_t kChunk = 8;

PixelColour colour_at(std::span<const std::uint8_t> rgba, std::span<const std::uint8_t> defined,
                      std::size_t x) {
    if (defined[x] == 0) return std::nullopt;
    return std::array<std::uint8_t, 4>{rgba[4 * x], rgba[4 * x + 1], rgba[4 * x + 2],
                                       rgba[4 * x + 3]};
}

// Alpha counts like the other channels: 10,200,30,255 against 12,190,30,255 gives 10.
int channel_delta(const std::uint8_t* a, const std::uint8_t* b) {
    int delta = 0;
    for (int c = 0; c < 4; ++c) delta = std::max(delta, std::abs(int{a[c]} - int{b[c]}));
    return delta;
}

}  // namespace

void PixelDiffTally::add_row(std::int64_t y, std::span<const std::uint8_t> a_rgba,
                             std::span<const std::uint8_t> a_defined,
                             std::span<const std::uint8_t> b_rgba,
                             std::span<const std::uint8_t> b_defined,
                             std::span<std::uint8_t> differs) {
    // The other three inputs must cover this width too, as nothing below checks their lengths.
    const std::size_t width = a_defined.size();
    diff_.compared += static_cast<std::int64_t>(width);
    // Cleared before the early return, so an equal row leaves no stale flags in a reused buffer.
    if (!differs.empty()) std::fill(differs.begin(), differs.end(), std::uint8_t{0});
    // Most rows of two similar pictures are equal: one comparison settles them.
    if (std::memcmp(a_rgba.data(), b_rgba.data(), 4 * width) == 0 &&
        std::memcmp(a_defined.data(), b_defined.data(), width) == 0) {
        return;
    }
    row_first_.clear();
    std::int64_t row_left = -1, row_right = -1, count = 0;
    for (std::size_t x = 0; x < width; ++x) {
        // Differences are mostly sparse: whole runs of kChunk equal pixels
        // are passed over with two fixed-size comparisons.
        if (x % kChunk == 0 && x + kChunk <= width &&
            std::memcmp(&a_rgba[4 * x], &b_rgba[4 * x], 4 * kChunk) == 0 &&
            std::memcmp(&a_defined[x], &b_defined[x], kChunk) == 0) {
            // The loop's own ++x adds the eighth step. At width 20, pixels 16 to 19 never fill a
            // chunk and are compared singly.
            x += kChunk - 1;
            continue;
        }
        const bool a_def = a_defined[x] != 0;
        const bool b_def = b_defined[x] != 0;
        if (a_def && b_def) {
            if (std::memcmp(&a_rgba[4 * x], &b_rgba[4 * x], 4) == 0) continue;
            diff_.max_channel_delta =
                std::max(diff_.max_channel_delta, channel_delta(&a_rgba[4 * x], &b_rgba[4 * x]));
        } else if (a_def == b_def) {
            // Both undefined: equal, even if the colour bytes beneath them differ.
            continue;
        }
        const auto px = static_cast<std::int64_t>(x);
        if (row_left < 0) row_left = px;
        row_right = px;
        ++count;
        if (!differs.empty()) differs[x] = 1;
        // A row can give at most limit_ pixels to the final list; counting and marking go on past
        // that.
        if (row_first_.size() < limit_) {
            row_first_.push_back(
                {px, y, colour_at(a_rgba, a_defined, x), colour_at(b_rgba, b_defined, x)});
        }
    }
    if (count == 0) return;
    if (diff_.differing == 0) {
        diff_.left = row_left;
        // Right and bottom are exclusive: pixels 3 and 7 of row 5 give [3, 8) x [5, 6).
        diff_.right = row_right + 1;
        diff_.top = y;
        diff_.bottom = y + 1;
    } else {
        diff_.left = std::min(diff_.left, row_left);
        diff_.right = std::max(diff_.right, row_right + 1);
        diff_.top = std::min(diff_.top, y);
        diff_.bottom = std::max(diff_.bottom, y + 1);
    }
    diff_.differing += count;
    keep_first(y, row_first_);
}

// Keeps the `limit_` differing pixels that come first in reading order,
// whatever order the rows arrive in.
void PixelDiffTally::keep_first(std::int64_t y, std::vector<DifferingPixel>& row) {
    std::vector<DifferingPixel>& kept = diff_.first;
    // A full list ending in an earlier row cannot change. The empty test guards back() when limit_
    // is 0.
    if (kept.size() >= limit_ && !kept.empty() && kept.back().y < y) return;
    const auto before = [](const DifferingPixel& p, const DifferingPixel& q) {
        return p.y != q.y ? p.y < q.y : p.x < q.x;
    };
    std::vector<DifferingPixel> merged;
    merged.reserve(std::min(limit_, kept.size() + row.size()));
    std::merge(kept.begin(), kept.end(), row.begin(), row.end(), std::back_inserter(merged),
               before);
    if (merged.size() > limit_) merged.resize(limit_);
    kept = std::move(merged);
}

}  // namespace pelscan
