#include <filesystem>

#include "bitmap/bmp_layout.hpp"
#include "bitmap/file_access.hpp"
#include "texts/messages.hpp"
#include "controller/structure_model_builder.hpp"
#include "controller/viewer_controller.hpp"
#include "reports/check_report_text.hpp"
#include "reports/model_colour_table.hpp"
#include "reports/palette_file.hpp"

namespace pelscan {

// The 検査 menu works on the file the user opened, as the colour table
// listing does, never on the working copies.

void ViewerController::check_file_command() {
    run_command([this] {
        if (current_path_.empty()) return refuse(Refusal::no_file);
        view_.set_listing_text("");
        view_.repaint_listing();
        analyse_opened_file();
        view_.set_listing_text(check_report_text(analysis_->check.findings, Language::japanese));
    });
}

void ViewerController::show_structure_command() {
    run_command([this] {
        if (current_path_.empty()) return refuse(Refusal::no_file);
        analyse_opened_file();
        view_.show_structure(*structure_);
    });
}

void ViewerController::analyse_opened_file() {
    if (analysis_ && structure_) return;
    // Until a conversion replaces it, the preview holds the bytes Open read.
    std::vector<std::uint8_t> read;
    std::span<const std::uint8_t> bytes = preview_.bytes;
    if (!preview_is_opened_file_ || preview_.empty()) {
        read = read_whole_file(current_path_);
        bytes = read;
    }
    const std::string name = std::filesystem::path(current_path_).filename().string();
    auto analysis = std::make_shared<const FileAnalysis>(analyse_file(bytes));
    structure_ =
        std::make_shared<const StructureModel>(build_structure_model(bytes, *analysis, name));
    analysis_ = std::move(analysis);
}

void ViewerController::export_palette_command() {
    run_command([this] {
        if (current_path_.empty()) return refuse(Refusal::no_file);
        const std::vector<std::uint8_t> file = read_whole_file(current_path_);
        const ListedColourTable table = model_colour_table(file, read_bmp_layout(file));
        if (table.state != ListedTableState::listed) return refuse(Refusal::no_palette);

        const ViewerView::PaletteExportChoice choice = view_.ask_palette_export_path();
        if (choice.path.empty()) return;
        const std::string name = std::filesystem::path(current_path_).filename().string();
        const std::optional<std::vector<std::uint8_t>> bytes =
            palette_file(choice.format, table, name, file);
        if (!bytes) return refuse(Refusal::pixels_unreadable);
        write_file_replacing(choice.path, *bytes);
    });
}

}  // namespace pelscan
