#include "reports/index_frequency.hpp"

#include <cstring>
#include <limits>

#include "bitmap/text_format.hpp"
#include "controller/viewer_controller.hpp"
#include "conversions/working_copy.hpp"

namespace pelscan {

template <class Counter>
IndexCounts count_index_frequency_in(const PixelIndexView& pixels, const RowProgress& progress) {
    // Eight tables take turns, so runs of one index do not wait on the same
    // counter; narrow counters keep the tables small in the cache and are
    // added into the totals before any could overflow.
    constexpr std::int64_t kMaxPending = std::numeric_limits<Counter>::max();
    Counter part[8][256] = {};
    IndexCounts counts{};
    std::int64_t pending = 0;
    auto flush = [&] {
        for (std::size_t v = 0; v < 256; ++v) {
            for (auto& table : part) {
                counts[v] += table[v];
                table[v] = 0;
            }
        }
        pending = 0;
    };
    for (std::int64_t y = 0; y < pixels.height; ++y) {
        if (progress) progress(row_progress_text(y, pixels.height));
        if (pending + pixels.width > kMaxPending) flush();
        pending += pixels.width;
        const std::uint8_t* row = pixels.data + y * pixels.stride;
        std::int64_t x = 0;
        for (; x + 8 <= pixels.width; x += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, row + x, sizeof eight);
            ++part[0][eight & 0xFF];
            ++part[1][(eight >> 8) & 0xFF];
            ++part[2][(eight >> 16) & 0xFF];
            ++part[3][(eight >> 24) & 0xFF];
            ++part[4][(eight >> 32) & 0xFF];
            ++part[5][(eight >> 40) & 0xFF];
            ++part[6][(eight >> 48) & 0xFF];
            ++part[7][eight >> 56];
        }
        for (; x < pixels.width; ++x) ++part[x & 7][row[x]];
    }
    flush();
    return counts;
}

template IndexCounts count_index_frequency_in<std::uint8_t>(const PixelIndexView&,
                                                            const RowProgress&);

IndexCounts count_index_frequency(const PixelIndexView& pixels, const RowProgress& progress) {
    return count_index_frequency_in<std::uint32_t>(pixels, progress);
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

void ViewerController::list_index_frequency_command() {
    run_command([this] {
        if (!require_picture()) return;
        if (header().biBitCount != 8) return refuse(Refusal::not_256_colours);
        const std::vector<std::uint8_t>& bytes = preview().bytes;
        const std::optional<PixelRows> rows = index_pixel_rows(header(), bytes.size());
        if (!rows) return refuse(Refusal::pixels_unreadable);
        // Like the conversions, the listing leaves the picture it worked on as the working copy.
        save_working_copy(*this);
        const IndexCounts counts = count_index_frequency(
            view_pixel_rows(bytes, *rows),
            [this](const std::string& text) { view().set_progress_text(text); });
        view().set_listing_text(format_frequency_listing(counts));
    });
}

}  // namespace pelscan
