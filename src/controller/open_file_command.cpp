#include "bitmap/files/file_access.hpp"
#include "bitmap/files/file_error.hpp"
#include "bitmap/format/bmp_layout.hpp"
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
    opened_unread_ = false;
    view_.show_preview(preview_);
    view_.set_preview_size(kPreviewBox.width, kPreviewBox.height);
}

void ViewerController::open_chosen_path(const std::string& path) {
    // Open reads the first bytes, which hold everything the headers say; the
    // preview reads the pixels as it draws them, and a command that needs the
    // file's bytes reads them when it runs. A file that cannot be read leaves
    // everything as after a cancelled dialog.
    OpenedFileStamp stamp;
    try {
        stamp = stamp_file(path);
    } catch (const FileError&) {
        refuse(Refusal::cannot_read, path);
        return;
    }

    current_path_ = path;
    view_.set_caption(current_path_ + std::string(messages::kCaptionSuffix));
    // A report on the file opened before must not stand beside this one.
    view_.clear_listing();
    layout_ = read_bmp_layout(stamp.head, static_cast<std::int64_t>(stamp.size));
    opened_stamp_ = std::move(stamp);
    header_ = read_bitmap_header(layout_);
    view_.show_header(header_);
    const PreviewBoxSize box = preview_box_size(layout_);
    view_.set_preview_size(box.width, box.height);
    opened_unread_ = true;
    structure_.reset();
    analysis_.reset();
    // The structure window, when open, follows the newly opened file. It
    // reads a large file of plain rows as it shows it; any other it reads
    // whole, and the preview is drawn from the same bytes. It keeps the file
    // it showed when it cannot.
    const bool whole_for_structure =
        view_.structure_shown() && layout_.file_size < read_as_shown_from_;
    if (whole_for_structure) {
        if (!load_opened_file()) return;
        view_.show_preview(preview_);
        if (!analyse_opened_file()) return;
        view_.refresh_structure(*structure_);
    } else {
        view_.show_file_preview(path);
        // A file that changed while it was drawn shows nothing of its new bytes.
        if (stamp_file(path) != opened_stamp_) {
            view_.show_preview(preview_);
            return refuse(Refusal::file_changed, path);
        }
        if (view_.structure_shown()) {
            if (!make_structure()) return;
            view_.refresh_structure(*structure_);
        }
    }
    // The window now shows the new file, or, closed, nothing.
    shown_bytes_.reset();
}

}  // namespace pelscan
