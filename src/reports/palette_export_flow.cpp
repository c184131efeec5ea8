#include "reports/palette_export_flow.hpp"

#include <filesystem>
#include <vector>

#include "bitmap/byte_source.hpp"
#include "bitmap/file_access.hpp"
#include "reports/palette_file.hpp"

namespace pelscan {

void export_palette(const std::string& path, const BitmapHeaderInfo& header,
                    const PaletteExportSteps& steps) {
    const ListedColourTable table = read_listed_colour_table(ReadOnlyFile(path), header);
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
