#include <vector>

#include "bitmap/files/file_access.hpp"
#include "bitmap/format/pixel_index_view.hpp"
#include "controller/viewer_controller.hpp"
#include "controller/working_copy.hpp"
#include "reports/index_frequency.hpp"

namespace pelscan {

void ViewerController::list_index_frequency() {
    run_command([this] {
        if (opened_unread_) return list_unread_index_frequency();
        if (!require_picture()) return;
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

void ViewerController::list_unread_index_frequency() {
    // The opened file, which no command has read yet: the working copy is
    // copied from it and its rows are read as they are counted, so that
    // neither is held whole. The same refusals, in the same order, as for
    // bytes already read.
    const std::shared_ptr<const ReadOnlyFile> file = reopen_opened_file();
    if (!file) return;
    if (opened_stamp_.size == 0) return refuse(Refusal::no_file);  // no picture to count
    if (header().biBitCount() != 8) return refuse(Refusal::not_256_colours);
    const std::optional<PixelRows> rows = index_pixel_rows(layout_);
    if (!rows) return refuse(Refusal::pixels_unreadable);
    const auto progress = [this](const std::string& text) { view().set_progress_text(text); };
    if (working_copies_ == WorkingCopies::in_memory) {
        view_.show_index_frequency(count_index_frequency(*file, *rows, progress));
        return;
    }
    // The copy throws when the file changes while it is copied; the count
    // reads the copy, the very bytes it leaves.
    const std::string copy = working_file_path(working_dir_, kWorkingCopyName);
    write_edited_copy(copy, *file, {});
    view_.show_index_frequency(count_index_frequency(ReadOnlyFile(copy), *rows, progress));
}

}  // namespace pelscan
