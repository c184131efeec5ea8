#include <algorithm>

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
    opened_unread_ = false;
    view_.show_preview(preview_);
    view_.set_preview_size(kPreviewBox.width, kPreviewBox.height);
}

namespace {

// What Open reads: the stamp, the layout, and the whole file for a view that
// shows it (else the first bytes hold everything the headers say).
struct OpenRead {
    OpenedFileStamp stamp;
    BmpLayout layout;
    std::vector<std::uint8_t> bytes;
};

OpenRead read_for_open(const std::string& path, bool whole) {
    OpenRead read;
    if (!whole) {
        read.stamp = stamp_file(path);
        read.layout = read_bmp_layout(read.stamp.head, static_cast<std::int64_t>(read.stamp.size));
        return read;
    }
    read.bytes = read_whole_file(path);
    read.layout = read_bmp_layout(read.bytes);
    // The stamp describes the bytes read: a file changed during Open differs from it later.
    read.stamp = stamp_file(path);
    read.stamp.size = read.bytes.size();
    read.stamp.head.assign(read.bytes.begin(),
                           read.bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                    read.bytes.size(), kLayoutHeadSize)));
    return read;
}

}  // namespace

void ViewerController::open_chosen_path(const std::string& path) {
    // A file that cannot be read leaves everything as after a cancelled dialog.
    OpenRead read;
    try {
        read = read_for_open(path, view_.shows_preview());
    } catch (const FileError&) {
        refuse(Refusal::cannot_read, path);
        return;
    }

    current_path_ = path;
    view_.set_caption(current_path_ + std::string(messages::kCaptionSuffix));
    // A report on the file opened before must not stand beside this one.
    view_.clear_listing();
    layout_ = read.layout;
    opened_stamp_ = std::move(read.stamp);
    header_ = read_bitmap_header(layout_);
    view_.show_header(header_);
    const PreviewBoxSize box = preview_box_size(layout_);
    view_.set_preview_size(box.width, box.height);
    opened_unread_ = !view_.shows_preview();
    replace_preview(PreviewPicture{std::move(read.bytes)});
    preview_is_opened_file_ = !opened_unread_;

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
