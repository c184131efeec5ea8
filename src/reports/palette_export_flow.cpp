/*
 * Runs a palette export from reading the picture to handing over the finished bytes, leaving to
 * the caller's steps whatever needs a choice or a message. Each early return ends the export
 * before `deliver` is called.
 */
#include "reports/palette_export_flow.hpp"

#include <filesystem>
#include <vector>

#include "bitmap/bmp_layout.hpp"
#include "bitmap/file_access.hpp"
#include "reports/model_colour_table.hpp"
#include "reports/palette_file.hpp"

namespace pelscan {

void export_palette(const std::string& path, const PaletteExportSteps& steps) {
    const std::vector<std::uint8_t> file = read_whole_file(path);
    const ListedColourTable table = model_colour_table(file, read_bmp_layout(file));
    if (table.state != ListedTableState::listed) return steps.no_palette(table);

    const std::optional<PaletteFormat> format = steps.choose_format();
    if (!format) return;
    // The palette is named after the picture's file.
    const std::string name = std::filesystem::path(path).filename().string();
    // The picture's bytes go along because the CSV format counts its pixels from them.
    const std::optional<std::vector<std::uint8_t>> bytes = palette_file(*format, table, name, file);
    if (!bytes) return steps.pixels_unreadable();
    steps.deliver(*bytes);
}

}  // namespace pelscan
