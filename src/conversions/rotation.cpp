#include "conversions/rotation.hpp"

#include <cmath>
#include <optional>

#include "bitmap/large_buffer.hpp"
#include "controller/messages.hpp"
#include "controller/viewer_controller.hpp"
#include "conversions/angle_text.hpp"
#include "conversions/rotation_kernel.hpp"
#include "conversions/working_copy.hpp"

namespace pelscan {

std::int64_t rotation_centre(std::int64_t length) {
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(length) / 2));
}

PixelIndexMatrix rotate_matrix_reference(const PixelIndexView& source, double degrees,
                                         const RowProgress& progress) {
    const std::int64_t w = source.width;
    const std::int64_t h = source.height;
    PixelIndexMatrix dest{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h), 0)};
    const double d = (degrees * -3.1415926) / 180;
    const double c = std::cos(d);
    const double s = std::sin(d);
    const std::int64_t a = rotation_centre(w);
    const std::int64_t b = rotation_centre(h);
    // An infinite angle has no direction: no pixel has a source.
    const bool finite = std::isfinite(c) && std::isfinite(s);
    for (std::int64_t y = 0; y < h; ++y) {
        if (progress) progress(row_progress_text(y, h));
        if (!finite) continue;
        const double v = static_cast<double>(y - b);
        for (std::int64_t x = 0; x < w; ++x) {
            const double u = static_cast<double>(x - a);
            const auto sx = static_cast<std::int64_t>(std::nearbyint(u * c - v * s)) + a;
            const auto sy = static_cast<std::int64_t>(std::nearbyint(u * s + v * c)) + b;
            if (sx >= 0 && sx < w && sy >= 0 && sy < h) dest.at(x, y) = source.at(sx, sy);
        }
    }
    return dest;
}

PixelIndexMatrix rotate_matrix(const PixelIndexView& source, double degrees,
                               const RowProgress& progress) {
    static const RotationTileKernel kernel = fastest_rotation_kernel();
    return rotate_matrix_tiled(source, degrees, progress, kernel);
}

void ViewerController::rotate_command() {
    run_command([this] {
        if (!require_picture()) return;
        const double degrees = parse_angle_text(view().angle_text());
        if (header().biBitCount != 8) {
            view().beep();
            view().show_message(std::string(messages::kNot256Colours), false);
            return;
        }
        const std::optional<PixelRows> rows = index_pixel_rows(header(), preview().bytes.size());
        if (!rows) {
            view().show_message(std::string(messages::kCannotReadPixels), true);
            return;
        }
        save_working_copy(*this);
        // The rotation file starts as a copy of the working copy, which holds the
        // previewed bytes: turn the pixels straight into such a copy, padding and
        // everything around the rows kept, and write it once.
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
