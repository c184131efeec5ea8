#pragma once

#include <string>

#include "controller/preview_picture.hpp"
#include "controller/structure_model.hpp"
#include "reports/palette_export.hpp"

namespace pelscan {

// The window's side of the controller: the controller reaches the screen only
// through these operations. Texts are UTF-8.
class ViewerView {
public:
    virtual ~ViewerView() = default;

    // Modal box titled "pelscan" with an OK button; returns when it is closed.
    virtual void show_message(const std::string& text, bool critical) = 0;
    virtual void beep() = 0;
    // Empty text when the user cancelled.
    virtual std::string ask_open_path() = 0;
    virtual std::string ask_save_path() = 0;
    // `box` is the field box's window name, "Text1" ... "Text18" (not Text7 or Text11).
    virtual void set_field_text(const std::string& box, const std::string& text) = 0;
    virtual void set_listing_text(const std::string& text) = 0;
    virtual void repaint_listing() = 0;
    // Sets Label9 and shows it while the command still runs.
    virtual void set_progress_text(const std::string& text) = 0;
    virtual void set_caption(const std::string& text) = 0;
    virtual void set_preview_size(double width, double height) = 0;
    // An empty picture shows a blank box.
    virtual void show_preview(const PreviewPicture& picture) = 0;
    virtual std::string angle_text() = 0;
    virtual void quit() = 0;

    // The structure window: shows the model, opening the window or bringing it to the front.
    virtual void show_structure(const StructureModel& model) = 0;
    // Whether the structure window is open, so that Open can give it the new file.
    virtual bool structure_shown() = 0;
    // The Save dialog of the palette export: a path (empty when cancelled) and
    // the format of the filter the user chose.
    struct PaletteExportChoice {
        std::string path;
        PaletteFormat format = PaletteFormat::gpl;
    };
    virtual PaletteExportChoice ask_palette_export_path() = 0;
};

}  // namespace pelscan
