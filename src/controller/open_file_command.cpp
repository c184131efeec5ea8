#include "bitmap/bmp_layout.hpp"
#include "bitmap/file_access.hpp"
#include "bitmap/file_error.hpp"
#include "controller/preview_box_size.hpp"
#include "controller/viewer_controller.hpp"
#include "texts/messages.hpp"

namespace pelscan {

void ViewerController::open_file() {
    run_command([this] {
        clear_preview();
        const std::string path = view_.ask_open_path();
        if (path.empty()) return;
        open_chosen_path(path);
    });
}

void ViewerController::open_path(const std::string& path) {
    run_command([this, &path] {
        clear_preview();
        open_chosen_path(path);
    });
}

void ViewerController::clear_preview() {
    keep_shown_bytes();
    preview_ = PreviewPicture{};
    view_.show_preview(preview_);
    view_.set_preview_size(kPreviewBox.width, kPreviewBox.height);
}

void ViewerController::open_chosen_path(const std::string& path) {
    // One read serves both the headers and the preview; a file that cannot
    // be read leaves everything as after a cancelled dialog.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = read_whole_file(path);
    } catch (const FileError&) {
        refuse(Refusal::cannot_read, path);
        return;
    }

    current_path_ = path;
    view_.set_caption(current_path_ + std::string(messages::kCaptionSuffix));
    // A report on the file opened before must not stand beside this one.
    view_.clear_listing();
    layout_ = read_bmp_layout(bytes);
    header_ = read_bitmap_header(layout_);
    view_.show_header(header_);
    const PreviewBoxSize box = preview_box_size(layout_);
    view_.set_preview_size(box.width, box.height);
    replace_preview(PreviewPicture{std::move(bytes)});
    preview_is_opened_file_ = true;

    // The structure window, when open, follows the newly opened file.
    structure_.reset();
    analysis_.reset();
    if (view_.structure_shown()) {
        analyse_opened_file();
        view_.refresh_structure(*structure_);
    }
    // The window now shows the new file, or, closed, nothing.
    shown_bytes_.reset();
}

}  // namespace pelscan
