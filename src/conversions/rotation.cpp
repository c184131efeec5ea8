#include "conversions/rotation.hpp"

#include <cmath>
#include <optional>

#include "bitmap/large_buffer.hpp"
#include "controller/viewer_controller.hpp"
#include "conversions/angle_text.hpp"
#include "conversions/rotation_kernel.hpp"
#include "conversions/working_copy.hpp"

namespace pelscan {

std::int64_t rotation_centre(std::int64_t length) {
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(length) / 2));
}

double rotation_radians(double degrees) {
    return (degrees * -kRotationPi) / 180;
}

void ViewerController::rotate_command() {
    run_command([this] {
        if (!require_picture()) return;
        const double degrees = parse_angle_text(view().angle_text());
        if (header().biBitCount != 8) return refuse(Refusal::not_256_colours);
        const std::optional<PixelRows> rows = index_pixel_rows(header(), preview().bytes.size());
        if (!rows) return refuse(Refusal::pixels_unreadable);
        save_working_copy(*this);
        // The rotation file is the previewed picture with its pixels turned in
        // place of the rows; padding and everything around the rows stay.
        PreviewPicture result{copy_to_large_buffer(preview().bytes)};
        rotate_pixel_rows_into(
            view_pixel_rows(preview().bytes, *rows), degrees,
            [this](const std::string& text) { view().set_progress_text(text); },
            result.bytes.data() + rows->offset, rows->stride);
        write_working_file(*this, kRotationFileName, result.bytes);
        replace_preview(std::move(result));
    });
}

}  // namespace pelscan
