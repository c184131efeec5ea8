#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controller/viewer_view.hpp"

namespace pelscan::testing {

// One call the controller made, in order. `text` holds the text argument or the
// answer given; `critical` the icon of a message; width and height the box size.
struct ViewCall {
    std::string op;
    std::string text;
    bool critical = false;
    double width = 0;
    double height = 0;
};

// Records every call and answers the dialogs from a script.
class FakeViewerView : public ViewerView {
  public:
    // The listing box's width in half-width characters, for the check's lines.
    static constexpr int kListingColumns = 26;

    std::deque<std::string> open_answers;  // empty: the dialog is cancelled
    std::deque<std::string> save_answers;
    std::string angle = "0";
    // An operation that throws std::bad_alloc once it is recorded, as a window
    // that runs out of memory would; empty: none.
    std::string bad_alloc_at;

    std::vector<ViewCall> calls;
    // What the window would show now: each header field's text by its name
    // (bfType, bfSize, ...), and the listing box's text, formatted as the
    // window formats the values it is given.
    std::map<std::string, std::string> fields;
    std::string listing;
    // The values last handed over.
    BitmapHeaderInfo header;
    std::optional<ListedColourTable> colour_table;
    std::optional<IndexCounts> index_counts;
    std::optional<CheckReport> check_report;
    std::string progress;
    std::string caption = "pelscan";
    PreviewPicture shown;
    // The file whose picture the preview draws from the file itself; empty
    // once a picture handed over replaces it.
    std::string shown_file;
    // Runs while the preview draws the file (to change it under the window).
    std::function<void()> while_drawing_file;
    double preview_width = 240;
    double preview_height = 180;
    bool quit_called = false;
    // The structure window: whether it is open, and the last model it showed.
    bool structure_open = false;
    StructureModel structure;
    std::deque<PaletteExportChoice> export_answers;  // empty: the dialog is cancelled
    // The last comparison with another file.
    std::optional<FileDiffResult> file_diff;
    // 変換して保存: the forms picked (none left: the dialog is cancelled), the
    // verdict the evaluator gave each, the names given and the name offered.
    std::deque<FormRequest> form_answers;
    std::vector<FormChoice> form_verdicts;
    std::deque<std::string> conversion_path_answers;
    std::string suggested_conversion_path;

    // The operation names, in order; the texts of every message shown.
    std::vector<std::string> ops() const;
    std::vector<std::string> messages() const;
    int count(const std::string& op) const;
    void clear_calls() { calls.clear(); }

    void show_message(const std::string& text, bool critical) override;
    void beep() override;
    std::string ask_open_path() override;
    std::string ask_save_path() override;
    std::optional<FormRequest> ask_conversion_form(const FormEvaluator& evaluate) override;
    std::string ask_conversion_path(const std::string& suggested) override;
    // Answered from save_answers; recorded with the suggested path as its text.
    std::string ask_repair_path(const std::string& suggested) override;
    void show_header(const BitmapHeaderInfo& header) override;
    void clear_listing() override;
    void show_colour_table(const ListedColourTable& table) override;
    void show_index_frequency(const IndexCounts& counts) override;
    void show_check_report(const CheckReport& report) override;
    void set_progress_text(const std::string& text) override;
    void set_caption(const std::string& text) override;
    void set_preview_size(double width, double height) override;
    void show_preview(const PreviewPicture& picture) override;
    void show_file_preview(const std::string& path) override;
    std::string angle_text() override;
    void quit() override;
    void show_structure(const StructureModel& model) override;
    void refresh_structure(const StructureModel& model) override;
    bool structure_shown() override { return structure_open; }
    PaletteExportChoice ask_palette_export_path() override;
    void show_file_diff(const FileDiffResult& result) override;

  private:
    void record(ViewCall call);
};

}  // namespace pelscan::testing
