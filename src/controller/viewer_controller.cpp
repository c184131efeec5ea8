#include "controller/viewer_controller.hpp"

#include <new>

#include "bitmap/files/file_access.hpp"
#include "bitmap/files/file_error.hpp"
#include "bitmap/format/pixel_index_view.hpp"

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
    if (current_path_.empty() || (preview_.empty() && !opened_unread_)) {
        refuse(Refusal::no_file);
        return false;
    }
    if (!preview_is_opened_file_ && !opened_unread_) return true;  // a working copy
    // What the command reads or writes must be the file the window shows.
    if (!opened_unread_ && stamp_file(current_path_) != opened_stamp_) {
        refuse(Refusal::file_changed, current_path_);
        return false;
    }
    if (!load_opened_file()) return false;
    if (preview_.empty()) {
        refuse(Refusal::no_file);
        return false;
    }
    return true;
}

std::shared_ptr<const ReadOnlyFile> ViewerController::reopen_opened_file() {
    auto file = std::make_shared<const ReadOnlyFile>(current_path_);
    if (stamp_file(*file) == opened_stamp_) return file;
    refuse(Refusal::file_changed, current_path_);
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> ViewerController::read_opened_file() {
    // Stamped and read through one descriptor: the bytes are of the file the
    // stamp describes, unless it changed while it was read.
    const std::shared_ptr<const ReadOnlyFile> file = reopen_opened_file();
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes = file->read_at(0, file->size());
    if (file->unchanged()) return bytes;
    refuse(Refusal::file_changed, current_path_);
    return std::nullopt;
}

bool ViewerController::load_opened_file() {
    if (!opened_unread_) return true;
    std::optional<std::vector<std::uint8_t>> bytes = read_opened_file();
    if (!bytes) return false;
    // The view already draws this picture: it is not drawn again.
    keep_shown_bytes();
    preview_ = PreviewPicture{std::move(*bytes)};
    preview_is_opened_file_ = true;
    opened_unread_ = false;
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
        !structure_->bytes.in_memory().empty() && !preview_.bytes.empty()) {
        shown_bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(preview_.bytes));
    }
}

void ViewerController::replace_preview(PreviewPicture picture) {
    keep_shown_bytes();
    preview_ = std::move(picture);
    preview_is_opened_file_ = false;
    view_.show_preview(preview_);
}

}  // namespace pelscan
