#include "bitmap/files/byte_source.hpp"
#include "controller/viewer_controller.hpp"
#include "reports/file_diff.hpp"

namespace pelscan {

// Compares the opened file, as on disk, with the file the user picks. Both
// are streamed row by row; the differing pixels are kept one bit each over
// the opened file's picture, for the structure window to mark.
void ViewerController::compare_with_file() {
    run_command([this] {
        if (current_path_.empty()) return refuse(Refusal::no_file);
        const std::string other = view_.ask_open_path();
        if (other.empty()) return;
        view_.clear_listing();
        // The picture the structure window shows, which the differences mark:
        // a large file's is read as it is shown, and needs no decode of its own.
        if (!make_structure()) return;
        FileDiffResult result;
        result.a_path = current_path_;
        result.b_path = other;
        result.image = structure_->image;
        result.file_picture = structure_->file_picture;
        const DecodedImage* picture = result.image          ? result.image.get()
                                      : result.file_picture ? &result.file_picture->picture()
                                                            : nullptr;
        std::shared_ptr<DifferenceMask> mask;
        if (picture != nullptr && picture->decoded) {
            mask = std::make_shared<DifferenceMask>(picture->width, picture->height);
        }
        FileSource a(current_path_);
        FileSource b(other);
        result.diff = diff_files(a, b, kDiffListedPixels,
                                 [&](std::int64_t y, std::span<const std::uint8_t>,
                                     std::span<const std::uint8_t> differs) {
                                     if (!mask || y >= mask->height) return;
                                     const auto n = std::min<std::int64_t>(
                                         mask->width, static_cast<std::int64_t>(differs.size()));
                                     for (std::int64_t x = 0; x < n; ++x) {
                                         if (differs[static_cast<std::size_t>(x)]) mask->mark(x, y);
                                     }
                                 });
        result.mask = std::move(mask);
        view_.show_file_diff(result);
    });
}

}  // namespace pelscan
