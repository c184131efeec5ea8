#include "bitmap/large_buffer.hpp"
#include "controller/viewer_controller.hpp"
#include "controller/working_copy.hpp"
#include "conversions/grey_palette.hpp"

namespace pelscan {

void ViewerController::convert_to_grey() {
    run_command([this] {
        if (!require_picture()) return;
        PreviewPicture grey{copy_to_large_buffer(preview().bytes), std::string(kWorkingCopyName)};
        if (!grey_palette(grey.bytes, layout())) return refuse(Refusal::cannot_grey);
        // The working copy on disk is the grey picture, written in one piece.
        write_working_file(*this, kWorkingCopyName, grey.bytes);
        replace_preview(std::move(grey));
    });
}

}  // namespace pelscan
