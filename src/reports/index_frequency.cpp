#include "reports/index_frequency.hpp"

#include "bitmap/text_format.hpp"
#include "controller/viewer_controller.hpp"
#include "conversions/working_copy.hpp"

namespace pelscan {

IndexCounts count_index_frequency(const PixelIndexView& pixels, const RowProgress& progress) {
    IndexTally<> tally;
    for (std::int64_t y = 0; y < pixels.height; ++y) {
        if (progress) progress(row_progress_text(y, pixels.height));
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
