#include "bitmap/large_buffer.hpp"
#include "controller/viewer_controller.hpp"
#include "controller/working_copy.hpp"
#include "conversions/grey_palette.hpp"

namespace pelscan {

void ViewerController::convert_to_grey() {
    run_command([this] {
        if (!require_picture()) return;
        // With the working copies in memory nothing can fail once the picture
        // is grey, so the previewed bytes themselves turn grey instead of a
        // copy of them; the structure window's bytes are never taken.
        const bool shown_by_structure =
            preview_is_opened_file_ && structure_ && !structure_->bytes_owner;
        const bool in_place = working_copies_ == WorkingCopies::in_memory && !shown_by_structure;
        PreviewPicture grey{
            in_place ? std::move(preview_.bytes) : copy_to_large_buffer(preview().bytes),
            std::string(kWorkingCopyName)};
        if (!grey_palette(grey.bytes, layout())) {
            // Nothing was changed: the preview keeps its bytes.
            if (in_place) preview_.bytes = std::move(grey.bytes);
            return refuse(Refusal::cannot_grey);
        }
        // The working copy on disk is the grey picture, written in one piece.
        write_working_file(*this, kWorkingCopyName, grey.bytes);
        replace_preview(std::move(grey));
    });
}

}  // namespace pelscan
