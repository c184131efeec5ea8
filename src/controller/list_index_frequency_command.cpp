#include <algorithm>
#include <vector>

#include "bitmap/file_access.hpp"
#include "bitmap/pixel_index_view.hpp"
#include "controller/viewer_controller.hpp"
#include "controller/working_copy.hpp"
#include "reports/index_frequency.hpp"
#include "reports/index_tally.hpp"

namespace pelscan {

namespace {

// The rows are read this much at a time (whole rows, at least one).
constexpr std::int64_t kRowBlock = std::int64_t{1} << 20;

// Counts the indices of `rows` in `file`, reading a block of rows at a time.
IndexCounts count_index_frequency(const ReadOnlyFile& file, const PixelRows& rows,
                                  const RowProgress& progress) {
    IndexTally<> tally;
    const std::int64_t per_block =
        rows.stride > 0 ? std::max<std::int64_t>(1, kRowBlock / rows.stride) : rows.rows;
    std::vector<std::uint8_t> block;
    for (std::int64_t first = 0; first < rows.rows; first += per_block) {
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

}  // namespace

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
    const ReadOnlyFile file(current_path_);
    if (stamp_file(file) != opened_stamp_) return refuse(Refusal::file_changed, current_path_);
    if (opened_stamp_.size == 0) return refuse(Refusal::no_file);  // no picture to count
    if (header().biBitCount() != 8) return refuse(Refusal::not_256_colours);
    const std::optional<PixelRows> rows = index_pixel_rows(layout_);
    if (!rows) return refuse(Refusal::pixels_unreadable);
    const auto progress = [this](const std::string& text) { view().set_progress_text(text); };
    if (working_copies_ == WorkingCopies::in_memory) {
        view_.show_index_frequency(count_index_frequency(file, *rows, progress));
        return;
    }
    // The copy throws when the file changes while it is copied; the count
    // reads the copy, the very bytes it leaves.
    const std::string copy = working_file_path(working_dir_, kWorkingCopyName);
    write_edited_copy(copy, file, {});
    view_.show_index_frequency(count_index_frequency(ReadOnlyFile(copy), *rows, progress));
}

}  // namespace pelscan
