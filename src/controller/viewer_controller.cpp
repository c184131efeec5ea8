#include "controller/viewer_controller.hpp"

#include <array>
#include <new>

#include "bitmap/bmp_layout.hpp"
#include "bitmap/file_access.hpp"
#include "bitmap/file_error.hpp"
#include "bitmap/pixel_index_view.hpp"
#include "controller/preview_box_size.hpp"
#include "texts/messages.hpp"

namespace pelscan {

ViewerController::ViewerController(ViewerView& view, std::string working_dir,
                                   WorkingCopies working_copies)
    : view_(view), working_dir_(std::move(working_dir)), working_copies_(working_copies) {}

void ViewerController::run_command(const std::function<void()>& command) {
    try {
        command();
    } catch (const FileError& e) {
        refuse(file_error_refusal(e), e.path());
    } catch (const std::bad_alloc&) {
        refuse(Refusal::out_of_memory);
    }
}

void ViewerController::refuse(Refusal refusal, std::string_view path) {
    const RefusalForm& form = refusal_form(refusal);
    if (form.beeps) view_.beep();
    if (!form.text.empty()) view_.show_message(refusal_message(refusal, path), form.critical);
}

bool ViewerController::require_picture() {
    // After a cancelled Open the path is still set but there is no picture to work on.
    if (current_path_.empty() || preview_.empty()) {
        refuse(Refusal::no_file);
        return false;
    }
    return true;
}

std::optional<PixelRows> ViewerController::previewed_index_rows() const {
    // Every conversion keeps the size of the file, so the rows Open found are
    // the preview's; a preview of another size has none.
    if (static_cast<std::int64_t>(preview_.bytes.size()) != layout_.file_size) return std::nullopt;
    return index_pixel_rows(layout_);
}

void ViewerController::keep_shown_bytes() {
    // The structure window shows the bytes Open read; they outlive the
    // preview that held them for as long as its model does.
    if (preview_is_opened_file_ && structure_ && !structure_->bytes_owner &&
        !preview_.bytes.empty()) {
        shown_bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(preview_.bytes));
    }
}

void ViewerController::replace_preview(PreviewPicture picture) {
    keep_shown_bytes();
    preview_ = std::move(picture);
    preview_is_opened_file_ = false;
    view_.show_preview(preview_);
}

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

void ViewerController::exit_program() {
    view_.quit();
}

void ViewerController::show_help() {
    view_.show_message(messages::help_text(working_dir_), false);
}

void ViewerController::show_about() {
    view_.show_message(messages::about_text(), false);
}

}  // namespace pelscan
