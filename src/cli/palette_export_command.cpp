#include "cli/palette_export_command.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "bitmap/bmp_layout.hpp"
#include "bitmap/file_access.hpp"
#include "cli/console_view.hpp"
#include "texts/messages.hpp"
#include "reports/colour_table_listing.hpp"
#include "reports/model_colour_table.hpp"
#include "reports/palette_export.hpp"
#include "reports/palette_file.hpp"

namespace pelscan::cli {

namespace {

int refuse(const Terminal& terminal, std::string_view message) {
    terminal.err << console_lines(message) << std::flush;
    return kExitRefused;
}

}  // namespace

int run_palette_export(const PaletteExportCall& call, const Terminal& terminal) {
    const std::optional<PaletteFormat> format = palette_format_named(call.format);
    if (!format) {
        terminal.err << messages::kCliUsage << std::flush;
        return kExitUsage;
    }
    // Binary files on a terminal or in a pipe are rarely what anyone wants.
    if (!palette_format_is_text(*format) && call.out.empty()) {
        terminal.err << console_lines(messages::kCliBinaryPaletteNeedsOut) << std::flush;
        return kExitUsage;
    }
    std::error_code ignored;
    if (!call.out.empty() && std::filesystem::equivalent(call.file, call.out, ignored)) {
        return refuse(terminal, messages::file_message(messages::kCliOutIsInput, call.out));
    }

    const std::vector<std::uint8_t> file = read_whole_file(call.file);
    const ListedColourTable table = model_colour_table(file, read_bmp_layout(file));
    if (table.state != ListedTableState::listed)
        return refuse(terminal, colour_table_listing(table));
    const std::optional<std::vector<std::uint8_t>> bytes = palette_file(
        *format, table, std::filesystem::path(call.file).filename().string(), file);
    if (!bytes) return refuse(terminal, messages::kCannotReadPixels);

    if (!call.out.empty()) {
        write_file_replacing(call.out, *bytes);
        return kExitSuccess;
    }
    terminal.out.write(reinterpret_cast<const char*>(bytes->data()),
                       static_cast<std::streamsize>(bytes->size()));
    terminal.out.flush();
    if (!terminal.out) {
        return refuse(terminal, messages::file_message(messages::kCannotWrite, "stdout"));
    }
    return kExitSuccess;
}

}  // namespace pelscan::cli
