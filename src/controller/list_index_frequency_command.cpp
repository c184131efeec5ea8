/*
 * Counts how often the previewed 8-bit picture uses each index and hands the counts to the view,
 * which also receives progress texts while the counting runs.
 */
#include "bitmap/pixel_index_view.hpp"
#include "controller/viewer_controller.hpp"
#include "controller/working_copy.hpp"
#include "reports/index_frequency.hpp"

namespace pelscan {

void ViewerController::list_index_frequency() {
    run_command([this] {
        if (!require_picture()) return;
        // This refusal and the next come before the working copy is saved, because a refused
        // command must have written nothing.
        if (header().biBitCount() != 8) return refuse(Refusal::not_256_colours);
        const std::vector<std::uint8_t>& bytes = preview().bytes;
        const std::optional<PixelRows> rows = previewed_index_rows();
        if (!rows) return refuse(Refusal::pixels_unreadable);
        // Like the conversions, the listing leaves the picture it worked on as the working copy.
        save_working_copy(*this);
        const IndexCounts counts = count_index_frequency(
            view_pixel_rows(bytes, *rows),
            [this](const std::string& text) { view().set_progress_text(text); });
        view().show_index_frequency(counts);
    });
}

}  // namespace pelscan
