#include "bitmap/files/file_error.hpp"
#include "bitmap/files/large_buffer.hpp"
#include "controller/viewer_controller.hpp"
#include "controller/working_copy.hpp"
#include "conversions/grey_palette.hpp"

namespace pelscan {

void ViewerController::convert_to_grey() {
    run_command([this] {
        const bool read_now = opened_unread_;
        if (!require_picture()) return;
        // Nothing needs the previewed bytes once the picture is grey when the
        // working copies are in memory (nothing can fail after this), or when
        // they were read for this very command (the view draws the opened
        // file, and goes on doing so if the working copy cannot be written):
        // then they turn grey themselves instead of a copy of them. The
        // structure window's bytes are never taken.
        const bool shown_by_structure = preview_is_opened_file_ && structure_ &&
                                        !structure_->bytes_owner &&
                                        !structure_->bytes.in_memory().empty();
        const bool in_place =
            (working_copies_ == WorkingCopies::in_memory || read_now) && !shown_by_structure;
        PreviewPicture grey{
            in_place ? std::move(preview_.bytes) : copy_to_large_buffer(preview().bytes),
            std::string(kWorkingCopyName)};
        if (!grey_palette(grey.bytes, layout())) {
            // Nothing was changed: the preview keeps its bytes.
            if (in_place) preview_.bytes = std::move(grey.bytes);
            return refuse(Refusal::cannot_grey);
        }
        // The working copy on disk is the grey picture, written in one piece.
        try {
            write_working_file(*this, kWorkingCopyName, grey.bytes);
        } catch (const FileError&) {
            // The bytes read for this command are grey now: the preview goes
            // back to the opened file, read again by the next command.
            if (in_place) {
                preview_ = PreviewPicture{};
                preview_is_opened_file_ = false;
                opened_unread_ = true;
            }
            throw;
        }
        replace_preview(std::move(grey));
    });
}

}  // namespace pelscan
