#include "bitmap/files/large_buffer.hpp"
#include "bitmap/format/pixel_index_view.hpp"
#include "controller/viewer_controller.hpp"
#include "controller/working_copy.hpp"
#include "conversions/angle_text.hpp"
#include "conversions/rotation.hpp"
#include "conversions/rotation_kernel.hpp"

namespace pelscan {

void ViewerController::rotate() {
    run_command([this] {
        if (!require_picture()) return;
        const double degrees = parse_angle_text(view().angle_text());
        if (header().biBitCount() != 8) return refuse(Refusal::not_256_colours);
        const std::optional<PixelRows> rows = previewed_index_rows();
        if (!rows) return refuse(Refusal::pixels_unreadable);
        save_working_copy(*this);
        // The rotation file is the previewed picture with its pixels turned in
        // place of the rows; padding and everything around the rows stay.
        PreviewPicture result{copy_to_large_buffer(preview().bytes),
                              std::string(kRotationFileName)};
        rotate_pixel_rows_into(
            view_pixel_rows(preview().bytes, *rows), degrees,
            [this](const std::string& text) { view().set_progress_text(text); },
            result.bytes.data() + rows->offset, rows->stride);
        write_working_file(*this, kRotationFileName, result.bytes);
        replace_preview(std::move(result));
    });
}

}  // namespace pelscan
