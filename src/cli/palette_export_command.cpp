#include "cli/palette_export_command.hpp"

#include <algorithm>
#include <optional>

#include "bitmap/files/file_access.hpp"
#include "cli/console_view.hpp"
#include "cli/out_is_input.hpp"
#include "cli/usage_text.hpp"
#include "reports/colour_table_listing.hpp"
#include "reports/palette_export_flow.hpp"
#include "texts/cli_usage_texts.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

namespace {

// Returns the status as well as printing, so a callback can report and record a refusal in one
// assignment.
int refuse(const Terminal& terminal, std::string_view message) {
    terminal.err << console_lines(message) << std::flush;
    return kExitRefused;
}

}  // namespace

int run_palette_export(const PaletteExportCall& call, const Terminal& terminal) {
    const std::optional<PaletteFormat> format = palette_format_named(call.format);
    if (!format) {
        terminal.err << usage_error_text("palette", "--format: " + in_quotes(call.format) +
                                                        std::string(messages::kCliNotOneOf) +
                                                        std::string(messages::kCliPaletteFormats))
                     << std::flush;
        return kExitUsage;
    }
    // Binary files on a terminal or in a pipe are rarely what anyone wants.
    if (!palette_format_is_text(*format) && call.out.empty()) {
        terminal.err << console_lines(messages::kCliBinaryPaletteNeedsOut) << std::flush;
        return kExitUsage;
    }
    if (refuse_out_is_input(call.file, call.out, terminal.err)) return kExitRefused;

    int status = kExitSuccess;
    // The callbacks hold references to locals of this function, so the steps must not be kept
    // beyond this call.
    PaletteExportSteps steps;
    // A picture without a table to export is refused with the listing's own text for it.
    steps.no_palette = [&](const ListedColourTable& table) {
        status = refuse(terminal, colour_table_listing(table));
    };
    // The command line has already settled the format, so this step answers with it at once.
    steps.choose_format = [&] { return std::optional<PaletteFormat>(*format); };
    steps.pixels_unreadable = [&] { status = refuse(terminal, messages::kCannotReadPixels); };
    steps.deliver = [&](std::span<const std::uint8_t> bytes) {
        if (!call.out.empty()) return write_file_replacing(call.out, bytes);
        terminal.out.write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
        // A failed write here throws nothing by default; flushing first lets the error show in the
        // stream state tested next.
        terminal.out.flush();
        if (!terminal.out) {
            status = refuse(terminal, messages::file_message(messages::kCannotWrite, "stdout"));
        }
    };
    export_palette(call.file, steps);
    return status;
}

}  // namespace pelscan::cli
