#include "cli/window_commands.hpp"

#include <optional>

#include "bitmap/files/file_access.hpp"
#include "bitmap/format/bitmap_header_info.hpp"
#include "cli/console_view.hpp"
#include "cli/json_line.hpp"
#include "cli/out_is_input.hpp"
#include "cli/private_folder.hpp"
#include "controller/viewer_controller.hpp"
#include "reports/colour_table_listing.hpp"
#include "reports/index_frequency.hpp"
#include "reports/listed_colour_table.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

namespace {

std::string header_lines(const BitmapHeaderInfo& header) {
    std::string text;
    for (std::size_t i = 0; i < kHeaderFields.size(); ++i) {
        text += kHeaderFields[i].name;
        text += '\t';
        text += header_field_text(header, i);
        text += '\n';
    }
    return text;
}

// bfType as its two characters, every other field as its number, null when
// the file does not reach the field.
Json header_json(const WindowCall& call, const BitmapHeaderInfo& header) {
    Json values = Json::object();
    for (std::size_t i = 0; i < kHeaderFields.size(); ++i) {
        const std::string name(kHeaderFields[i].name);
        if (!header.values[i]) {
            values[name] = nullptr;
        } else if (i == static_cast<std::size_t>(HeaderFieldId::bfType)) {
            values[name] = header_field_text(header, i);
        } else {
            values[name] = *header.values[i];
        }
    }
    Json object = file_object(call.file);
    object["values"] = std::move(values);
    return object;
}

// The listing's title and entries, or its one-line explanation when it lists none.
Json palette_json(const WindowCall& call, const ListedColourTable& table) {
    const std::optional<std::string_view> title = colour_table_title(table.bits);
    Json object = file_object(call.file);
    Json entries = Json::array();
    if (title && table.state == ListedTableState::listed) {
        object["title"] = *title;
        object["message"] = nullptr;
        for (std::size_t i = 0; i < table.entries.size(); ++i) {
            const ColourTableEntry& entry = table.entries[i];
            entries.push_back(Json{
                {"index", i},
                {"red", entry.red},
                {"green", entry.green},
                {"blue", entry.blue},
                {"reserved", table.three_byte_entries ? Json(nullptr) : Json(entry.reserved)}});
        }
    } else {
        object["title"] = nullptr;
        object["message"] = lf_line_breaks(colour_table_listing(table));
    }
    object["entries"] = std::move(entries);
    return object;
}

Json frequency_json(const WindowCall& call, const IndexCounts& counts) {
    Json object = file_object(call.file);
    object["counts"] = Json(counts);
    return object;
}

void run_command(ViewerController& controller, WindowCommand command) {
    switch (command) {
        case WindowCommand::header:
            break;
        case WindowCommand::palette:
            controller.list_colour_table();
            break;
        case WindowCommand::frequency:
            controller.list_index_frequency();
            break;
        case WindowCommand::grey:
            controller.convert_to_grey();
            break;
        case WindowCommand::rotate:
            controller.rotate();
            break;
    }
}

// What a command that went through prints: the values the view was shown,
// as text or as one JSON line. Empty for grey and rotate.
std::string printed_result(const WindowCall& call, const ConsoleView& view) {
    switch (call.command) {
        case WindowCommand::header:
            return call.json ? json_line(header_json(call, view.header()))
                             : header_lines(view.header());
        case WindowCommand::palette:
            return call.json ? json_line(palette_json(call, *view.colour_table()))
                             : console_lines(colour_table_listing(*view.colour_table()));
        case WindowCommand::frequency:
            return call.json ? json_line(frequency_json(call, *view.index_counts()))
                             : console_lines(format_frequency_listing(*view.index_counts()));
        case WindowCommand::grey:
        case WindowCommand::rotate:
            break;
    }
    return {};
}

// Drives the controller as the window would: Open, then the one command. The
// working copies stay in memory: the result the preview holds is written to
// OUT once. Every run still takes a private folder as its working folder, so
// a temporary folder that cannot give one stops every run alike. Returns what
// to print, or nothing after a refusal (already reported on err).
std::optional<std::string> run_controller(const WindowCall& call, const Terminal& terminal) {
    const PrivateFolder folder;
    ConsoleView view(call.file, call.angle, terminal.progress ? &terminal.err : nullptr);
    ViewerController controller(view, folder.path(), WorkingCopies::in_memory);

    controller.open_file();
    if (!view.refused()) run_command(controller, call.command);
    view.end_progress();
    if (view.refused()) {
        terminal.err << view.refusal_text();
        return std::nullopt;
    }
    if (call.command == WindowCommand::grey || call.command == WindowCommand::rotate) {
        write_file_replacing(call.out, controller.preview().bytes);
    }
    return printed_result(call, view);
}

}  // namespace

int run_window_command(const WindowCall& call, const Terminal& terminal) {
    if (refuse_out_is_input(call.file, call.out, terminal.err)) return kExitRefused;
    const std::optional<std::string> printed = run_controller(call, terminal);
    if (!printed) return kExitRefused;
    terminal.out << *printed << std::flush;
    if (!terminal.out) {
        terminal.err << console_lines(messages::file_message(messages::kCannotWrite, "stdout"));
        return kExitRefused;
    }
    return kExitSuccess;
}

}  // namespace pelscan::cli
