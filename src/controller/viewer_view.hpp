#pragma once

#include <functional>
#include <optional>
#include <string>

#include "bitmap/format/bitmap_header_info.hpp"
#include "controller/file_diff_result.hpp"
#include "controller/preview_picture.hpp"
#include "controller/structure_model.hpp"
#include "conversions/form_choice.hpp"
#include "reports/check_report.hpp"
#include "reports/index_tally.hpp"
#include "reports/listed_colour_table.hpp"
#include "reports/palette_export.hpp"

namespace pelscan {

// The window's side of the controller: the controller reaches the screen only
// through these operations. Commands hand over values; each view formats them
// its own way (the window into its boxes, pelscan-cli into text or JSON).
// Texts are UTF-8.
class ViewerView {
  public:
    virtual ~ViewerView() = default;

    // Modal box titled "pelscan" with an OK button; returns when it is closed.
    virtual void show_message(const std::string& text, bool critical) = 0;
    virtual void beep() = 0;
    // Empty text when the user cancelled.
    virtual std::string ask_open_path() = 0;
    virtual std::string ask_save_path() = 0;
    // The Save dialog of 修復して保存, which suggests `suggested` (a full path);
    // views without a dialog of their own answer as their Save dialog does.
    virtual std::string ask_repair_path(const std::string& suggested) {
        (void)suggested;
        return ask_save_path();
    }
    // The 16 header fields of the opened file.
    virtual void show_header(const BitmapHeaderInfo& header) = 0;
    // Empties the listing box and paints it empty at once, before a command
    // fills it again.
    virtual void clear_listing() = 0;
    // The listing box shows a command's result.
    virtual void show_colour_table(const ListedColourTable& table) = 0;
    virtual void show_index_frequency(const IndexCounts& counts) = 0;
    virtual void show_check_report(const CheckReport& report) = 0;
    // Sets the progress caption and shows it while the command still runs.
    virtual void set_progress_text(const std::string& text) = 0;
    virtual void set_caption(const std::string& text) = 0;
    virtual void set_preview_size(double width, double height) = 0;
    // An empty picture shows a blank box.
    virtual void show_preview(const PreviewPicture& picture) = 0;
    // The preview shows the picture of the file at `path`, the file Open has
    // just read the headers of: read from the file while it is drawn, never
    // held whole. Views that draw no preview ignore it.
    virtual void show_file_preview(const std::string& path) { (void)path; }
    virtual std::string angle_text() = 0;
    virtual void quit() = 0;

    // The structure window: shows the model, opening the window or bringing it to the front.
    virtual void show_structure(const StructureModel& model) = 0;
    // Open gives an open structure window the new file: its content changes,
    // without bringing it to the front or taking the keyboard focus.
    virtual void refresh_structure(const StructureModel& model) { show_structure(model); }
    // Whether the structure window is open, so that Open can give it the new file.
    virtual bool structure_shown() = 0;
    // The Save dialog of the palette export: a path (empty when cancelled) and
    // the format of the filter the user chose.
    struct PaletteExportChoice {
        std::string path;
        PaletteFormat format = PaletteFormat::gpl;
    };
    virtual PaletteExportChoice ask_palette_export_path() = 0;
    // ファイルと比較: the listing box shows the comparison, and the structure
    // window can mark the differing pixels. Views without either ignore it.
    virtual void show_file_diff(const FileDiffResult& result) { (void)result; }
    // 変換して保存: the form the user picks, `evaluate` telling what any
    // request would come to for the picture; nothing when cancelled.
    using FormEvaluator = std::function<FormChoice(const FormRequest&)>;
    virtual std::optional<FormRequest> ask_conversion_form(const FormEvaluator& evaluate) {
        (void)evaluate;
        return std::nullopt;
    }
    // Its Save dialog, offering `suggested`; empty when cancelled.
    virtual std::string ask_conversion_path(const std::string& suggested) {
        (void)suggested;
        return ask_save_path();
    }
};

}  // namespace pelscan
