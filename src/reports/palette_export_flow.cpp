#include "reports/palette_export_flow.hpp"

#include <filesystem>
#include <vector>

#include "bitmap/files/byte_source.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "reports/header_reading.hpp"
#include "reports/model_colour_table.hpp"
#include "reports/palette_file.hpp"

namespace pelscan {

void export_palette(const std::string& path, const PaletteExportSteps& steps) {
    // The headers and the table; the pixels only for a CSV's counts, read as they are counted.
    PartialFile file(path);
    const BmpLayout layout = read_headers_and_table(file);
    const ListedColourTable table = model_colour_table(file.bytes(), layout);
    if (table.state != ListedTableState::listed) return steps.no_palette(table);

    const std::optional<PaletteFormat> format = steps.choose_format();
    if (!format) return;
    // The palette is named after the picture's file.
    const std::string name = std::filesystem::path(path).filename().string();
    FileSource picture(path);
    const std::optional<std::vector<std::uint8_t>> bytes =
        palette_file(*format, table, name, picture);
    if (!bytes) return steps.pixels_unreadable();
    steps.deliver(*bytes);
}

}  // namespace pelscan
