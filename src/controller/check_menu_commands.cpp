#include <filesystem>

#include "bitmap/files/file_access.hpp"
#include "controller/structure_counting.hpp"
#include "controller/structure_model_builder.hpp"
#include "controller/viewer_controller.hpp"
#include "reports/check_report.hpp"
#include "reports/palette_export_flow.hpp"
#include "texts/messages.hpp"

namespace pelscan {

// The 検査 menu works on the file the user opened, as the colour table
// listing does, never on the working copies.

void ViewerController::check_file() {
    run_command([this] {
        if (current_path_.empty()) return refuse(Refusal::no_file);
        view_.clear_listing();
        if (!analyse_opened_file()) return;
        view_.show_check_report(analysis_->check);
    });
}

void ViewerController::show_structure() {
    run_command([this] {
        if (current_path_.empty()) return refuse(Refusal::no_file);
        if (!make_structure()) return;
        view_.show_structure(*structure_);
    });
}

bool ViewerController::make_structure() {
    if (structure_) return true;
    const std::optional<bool> made = make_file_structure();
    if (made) return *made;
    return analyse_opened_file();
}

std::optional<bool> ViewerController::make_file_structure() {
    // A check made already decoded the file whole: the window shows that.
    if (analysis_ || layout_.file_size < read_as_shown_from_ ||
        starts_os2_bitmap_array(opened_stamp_.head)) {
        return std::nullopt;
    }
    std::shared_ptr<const ReadOnlyFile> file = reopen_opened_file();
    if (!file) return false;
    std::shared_ptr<const FilePictureRows> picture = FilePictureRows::open(file);
    if (!picture) return std::nullopt;
    const std::string name = std::filesystem::path(current_path_).filename().string();
    structure_ = std::make_shared<const StructureModel>(
        build_file_structure_model(std::move(file), std::move(picture), name));
    return true;
}

bool ViewerController::analyse_opened_file() {
    if (analysis_ && structure_) return true;
    // A structure window reading a large file as it is shown keeps its model.
    if (structure_ && structure_->file_picture) {
        std::optional<std::vector<std::uint8_t>> now = read_opened_file();
        if (!now) return false;
        analysis_ = std::make_shared<const FileAnalysis>(analyse_file(*now));
        return true;
    }
    // Until a conversion replaces them, the preview holds the opened file's
    // bytes, read now if no command has read them yet: the structure window
    // and the later commands share them.
    if (!load_opened_file()) return false;
    std::vector<std::uint8_t> read;
    std::span<const std::uint8_t> bytes = preview_.bytes;
    if (!preview_is_opened_file_ || preview_.empty()) {
        std::optional<std::vector<std::uint8_t>> now = read_opened_file();
        if (!now) return false;
        read = std::move(*now);
        bytes = read;
    }
    const std::string name = std::filesystem::path(current_path_).filename().string();
    auto analysis = std::make_shared<const FileAnalysis>(analyse_file(bytes));
    StructureModel model = build_structure_model(bytes, *analysis, name);
    if (!read.empty()) {
        // Read again: the model keeps what it read (a move keeps the buffer where it is).
        model.bytes_owner = std::make_shared<const std::vector<std::uint8_t>>(std::move(read));
    }
    structure_ = std::make_shared<const StructureModel>(std::move(model));
    analysis_ = std::move(analysis);
    return true;
}

void ViewerController::export_palette() {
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
        // The report's export, which this command's own name hides.
        pelscan::export_palette(current_path_, steps);
    });
}

}  // namespace pelscan
