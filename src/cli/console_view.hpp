#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap/files/file_error.hpp"
#include "cli/progress_line.hpp"
#include "controller/viewer_view.hpp"

namespace pelscan::cli {

// The controller's view for a terminal run: dialogs are answered from the
// command line, the values the window would show are kept for printing, and
// every message box or beep is kept as the refusal of the run.
class ConsoleView : public ViewerView {
  public:
    // `open_path` answers the Open dialog, `angle` is the text of the angle box.
    // Progress captions go to `progress` as one updating line; null prints none.
    ConsoleView(std::string open_path, std::string angle, std::ostream* progress);

    void show_message(const std::string& text, bool critical) override;
    void beep() override;
    std::string ask_open_path() override;
    std::string ask_save_path() override;
    void show_header(const BitmapHeaderInfo& header) override { header_ = header; }
    void clear_listing() override {}
    void show_colour_table(const ListedColourTable& table) override { colour_table_ = table; }
    void show_index_frequency(const IndexCounts& counts) override { counts_ = counts; }
    // `pelscan-cli check` makes its report without the controller.
    void show_check_report(const CheckReport&) override {}
    void set_progress_text(const std::string& text) override;
    void set_caption(const std::string&) override {}
    void set_preview_size(double, double) override {}
    void show_preview(const PreviewPicture&) override {}
    std::string angle_text() override;
    void quit() override {}
    // pelscan-cli has no structure window and no export dialog of its own.
    void show_structure(const StructureModel&) override {}
    bool structure_shown() override { return false; }
    PaletteExportChoice ask_palette_export_path() override { return {}; }

    // What the commands showed; nothing (or an empty header) when none did.
    const BitmapHeaderInfo& header() const { return header_; }
    const std::optional<ListedColourTable>& colour_table() const { return colour_table_; }
    const std::optional<IndexCounts>& index_counts() const { return counts_; }

    bool refused() const { return beeped_ || !messages_.empty(); }
    // The messages shown, LF line breaks, each ending with LF; for a beep
    // without a message, a short text saying so.
    std::string refusal_text() const;

    // Ends the updating progress line, so later output starts on a line of its own.
    void end_progress();

  private:
    std::string open_path_;
    std::string angle_;
    ProgressLine progress_;
    BitmapHeaderInfo header_;
    std::optional<ListedColourTable> colour_table_;
    std::optional<IndexCounts> counts_;
    std::vector<std::string> messages_;
    bool beeped_ = false;
};

// CR LF becomes LF; lone CR and LF stay.
std::string lf_line_breaks(std::string_view text);
// The text with LF line breaks and a final LF.
std::string console_lines(std::string_view text);
// The window's message for a file that could not be read or written, naming it.
std::string file_error_lines(const FileError& error);

}  // namespace pelscan::cli
