#include <filesystem>

#include "bitmap/file_access.hpp"
#include "texts/messages.hpp"
#include "controller/structure_model_builder.hpp"
#include "controller/viewer_controller.hpp"
#include "reports/check_report.hpp"
#include "reports/palette_export_flow.hpp"

namespace pelscan {

// The 検査 menu works on the file the user opened, as the colour table
// listing does, never on the working copies.

void ViewerController::check_file_command() {
    run_command([this] {
        if (current_path_.empty()) return refuse(Refusal::no_file);
        view_.clear_listing();
        view_.show_check_report(check_bmp(read_whole_file(current_path_)));
    });
}

void ViewerController::show_structure_command() {
    run_command([this] {
        if (current_path_.empty()) return refuse(Refusal::no_file);
        // Until a conversion replaces it, the preview holds the bytes Open read.
        if (!structure_ && preview_is_opened_file_) refresh_structure(preview_.bytes);
        if (!structure_) refresh_structure(read_whole_file(current_path_));
        view_.show_structure(*structure_);
    });
}

void ViewerController::refresh_structure(std::span<const std::uint8_t> bytes) {
    const std::string name = std::filesystem::path(current_path_).filename().string();
    structure_ = std::make_shared<const StructureModel>(build_structure_model(bytes, name));
}

void ViewerController::export_palette_command() {
    run_command([this] {
        if (current_path_.empty()) return refuse(Refusal::no_file);
        std::string out;
        PaletteExportSteps steps;
        steps.no_palette = [this](const ListedColourTable&) { refuse(Refusal::no_palette); };
        steps.choose_format = [this, &out]() -> std::optional<PaletteFormat> {
            const ViewerView::PaletteExportChoice choice = view_.ask_palette_export_path();
            if (choice.path.empty()) return std::nullopt;
            out = choice.path;
            return choice.format;
        };
        steps.pixels_unreadable = [this] { refuse(Refusal::pixels_unreadable); };
        steps.deliver = [&out](std::span<const std::uint8_t> bytes) {
            write_file_replacing(out, bytes);
        };
        export_palette(current_path_, header_, steps);
    });
}

}  // namespace pelscan
