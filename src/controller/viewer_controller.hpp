#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bitmap/files/file_access.hpp"
#include "bitmap/format/bitmap_header_info.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/pixel_rows.hpp"
#include "controller/opened_file_stamp.hpp"
#include "controller/preview_picture.hpp"
#include "controller/refusal.hpp"
#include "controller/structure_model.hpp"
#include "controller/viewer_view.hpp"
#include "controller/working_copy.hpp"
#include "reports/file_analysis.hpp"

namespace pelscan {

// Holds the opened document and carries out every command of the window. Each
// command is defined in a file of its own beside this one (the 検査 menu's
// three share one, as do the ヘルプ menu's two) and reaches the screen only
// through the ViewerView.
class ViewerController {
  public:
    // Differing pixels listed by ファイルと比較.
    static constexpr std::size_t kDiffListedPixels = 10;

    // `working_dir` is where the working copies go; it does not end with a separator.
    ViewerController(ViewerView& view, std::string working_dir,
                     WorkingCopies working_copies = WorkingCopies::files);

    // File menu and preview click.
    void open_file();
    // Opens `path` as open_file() opens the file its dialog names: a file
    // named on the command line or dropped on the window.
    void open_path(const std::string& path);
    void save_as();
    // 変換して保存: the previewed picture in a form the user chooses, to a new file.
    void convert_and_save();
    void exit_program();
    // Help menu.
    void show_help();
    void show_about();
    // Buttons under the listing box.
    void list_colour_table();
    void list_index_frequency();
    // Conversion menu.
    void convert_to_grey();
    void rotate();
    // The 検査 menu.
    void check_file();
    void show_structure();
    void export_palette();
    // 修復して保存: the opened file with its bookkeeping put right, to a new file.
    void repair_and_save();
    // ファイルと比較: how the opened file differs from another.
    void compare_with_file();

    const std::string& current_path() const { return current_path_; }
    // The model of the opened file, read by Open.
    const BmpLayout& layout() const { return layout_; }
    // Its BitmapHeaderInfo reading, which the field boxes show and the window's own commands go by.
    const BitmapHeaderInfo& header() const { return header_; }
    const PreviewPicture& preview() const { return preview_; }
    const std::string& working_dir() const { return working_dir_; }
    WorkingCopies working_copies() const { return working_copies_; }
    ViewerView& view() { return view_; }

    // Shows a new preview picture (the result of a conversion).
    void replace_preview(PreviewPicture picture);

    // Files of plain rows from this size on are read by the structure window
    // as it shows them (see build_file_structure_model) instead of whole.
    static constexpr std::int64_t kStructureReadAsShownFrom = std::int64_t{64} << 20;
    void set_structure_read_as_shown_from(std::int64_t size) { read_as_shown_from_ = size; }

  private:
    // Runs one command; file errors and exhausted memory end the command with a
    // message instead of leaving it.
    void run_command(const std::function<void()>& command);
    // Empties the preview and gives it the box of no picture, as Open starts.
    void clear_preview();
    // What Open does with the path it was given.
    void open_chosen_path(const std::string& path);
    // The no-file check of the commands that need a previewed picture. When
    // the preview is the opened file, the file must still be as Open found it
    // (its bytes are read now when no command has read them yet).
    bool require_picture();
    // The opened file's bytes, read now: nothing, after the refusal, when the
    // file is no longer as Open found it.
    std::optional<std::vector<std::uint8_t>> read_opened_file();
    // The opened file, open again, when it is still as Open found it (what is
    // read through it next is of the file stamped); null after the refusal.
    std::shared_ptr<const ReadOnlyFile> reopen_opened_file();
    // Gives preview_ the opened file's bytes when Open left them unread.
    bool load_opened_file();
    // 頻度 on the opened file before any command has read its bytes.
    void list_unread_index_frequency();
    // The 8-bit rows of the previewed picture, as the opened file's header places them.
    std::optional<PixelRows> previewed_index_rows() const;
    // Ends a command with the refusal's beep and message; `path` for those that name a file.
    void refuse(Refusal refusal, std::string_view path = {});
    // Makes the one decode of the opened file that the structure window and
    // the check share, and the structure window's content from it, when they
    // are not made yet: from the bytes a command read, or else from the file
    // read again. False, after the refusal, when the file has changed since Open.
    bool analyse_opened_file();
    // The structure window's content for the opened file, when it is not
    // made yet: a large file of plain rows read as it is shown, any other
    // from the analysis of the whole file. False after the refusal.
    bool make_structure();
    // The first of those: true when made, false after the refusal when the
    // file has changed since Open, nothing for a file the window reads whole.
    std::optional<bool> make_file_structure();
    // Moves the bytes Open read out of the preview into shown_bytes_ when the
    // structure model refers to them, before the preview lets go of them.
    void keep_shown_bytes();

    ViewerView& view_;
    std::string working_dir_;
    WorkingCopies working_copies_;
    std::string current_path_;
    BmpLayout layout_;
    BitmapHeaderInfo header_;
    PreviewPicture preview_;
    // The structure window's content for the opened file, made when first asked for.
    std::shared_ptr<const StructureModel> structure_;
    // Whether preview_ holds the opened file's bytes, as Open found them.
    bool preview_is_opened_file_ = false;
    // Whether the preview is the opened file and no command has read its bytes yet.
    bool opened_unread_ = false;
    // What Open saw of the file.
    OpenedFileStamp opened_stamp_;
    std::shared_ptr<const FileAnalysis> analysis_;
    std::shared_ptr<const std::vector<std::uint8_t>> shown_bytes_;
    std::int64_t read_as_shown_from_ = kStructureReadAsShownFrom;

  public:
    // The shared decode of the opened file, or null before one was needed.
    const std::shared_ptr<const FileAnalysis>& analysis() const { return analysis_; }
};

}  // namespace pelscan
