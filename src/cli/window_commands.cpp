#include "cli/window_commands.hpp"

#include <charconv>
#include <filesystem>
#include <optional>
#include <vector>

#include "bitmap/classic_header.hpp"
#include "bitmap/file_access.hpp"
#include "bitmap/pixel_index_matrix.hpp"
#include "cli/console_view.hpp"
#include "cli/json_line.hpp"
#include "cli/private_folder.hpp"
#include "texts/messages.hpp"
#include "controller/viewer_controller.hpp"
#include "reports/colour_table_listing.hpp"
#include "reports/index_frequency.hpp"
#include "reports/listed_colour_table.hpp"

namespace pelscan::cli {

namespace {

std::string header_lines(const ClassicHeader& header) {
    std::string text;
    for (std::size_t i = 0; i < kClassicFields.size(); ++i) {
        text += kClassicFields[i].name;
        text += '\t';
        text += classic_field_text(header, i);
        text += '\n';
    }
    return text;
}

// A field as JSON: bfType as its two characters, every other field a number,
// null when the file does not reach the field.
Json field_value(const ClassicHeader& header, std::size_t index) {
    const std::optional<std::int32_t>& value = header.values[index];
    if (!value) return nullptr;
    if (index == static_cast<std::size_t>(ClassicFieldId::bfType)) {
        return classic_field_text(header, index);
    }
    return *value;
}

Json header_json(const WindowCall& call, const ClassicHeader& header) {
    Json values = Json::object();
    for (std::size_t i = 0; i < kClassicFields.size(); ++i) {
        values[std::string(kClassicFields[i].name)] = field_value(header, i);
    }
    Json object = file_object(call.file);
    object["values"] = std::move(values);
    return object;
}

// The listing's title and entries, or its one-line explanation when it lists none.
Json palette_json(const WindowCall& call, const ViewerController& controller,
                  const ConsoleView& view) {
    const ReadOnlyFile file(call.file);
    const ListedColourTable table = read_listed_colour_table(file, controller.layout());
    const std::optional<std::string_view> title = colour_table_title(table.bits);
    Json object = file_object(call.file);
    Json entries = Json::array();
    if (title && table.state == ListedTableState::listed) {
        object["title"] = *title;
        object["message"] = nullptr;
        for (std::size_t i = 0; i < table.entries.size(); ++i) {
            const ColourTableEntry& entry = table.entries[i];
            entries.push_back(Json{{"index", i},
                                   {"red", entry.red},
                                   {"green", entry.green},
                                   {"blue", entry.blue},
                                   {"reserved", table.three_byte_entries
                                                    ? Json(nullptr)
                                                    : Json(entry.reserved)}});
        }
    } else {
        object["title"] = nullptr;
        object["message"] = lf_line_breaks(view.listing());
    }
    object["entries"] = std::move(entries);
    return object;
}

// The frequency command has counted the previewed rows: count them again for
// the numbers, as the listing only holds them as text.
Json frequency_json(const WindowCall& call, const ViewerController& controller) {
    const std::vector<std::uint8_t>& bytes = controller.preview().bytes;
    const std::optional<PixelRows> rows = index_pixel_rows(controller.layout());
    Json counts = Json::array();
    if (rows) {
        for (const std::int64_t count : count_index_frequency(view_pixel_rows(bytes, *rows), {})) {
            counts.push_back(count);
        }
    }
    Json object = file_object(call.file);
    object["counts"] = std::move(counts);
    return object;
}

// Drives the controller as the window would: Open, then the one command. The
// working copies live in a private folder that is gone when this returns.
// Returns what to print, or nothing after a refusal (already reported on err).
std::optional<std::string> run_controller(const WindowCall& call, const Terminal& terminal) {
    const PrivateFolder folder;
    ConsoleView view(call.file, call.angle, terminal.progress ? &terminal.err : nullptr);
    // The folder is deleted when the run ends: its files need not reach the disk.
    ViewerController controller(view, folder.path(), Durability::unsynced);

    controller.open_file();
    if (!view.refused()) {
        switch (call.command) {
            case WindowCommand::header:
                break;
            case WindowCommand::palette:
                controller.list_colour_table_command();
                break;
            case WindowCommand::frequency:
                controller.list_index_frequency_command();
                break;
            case WindowCommand::grey:
                controller.grey_command();
                break;
            case WindowCommand::rotate:
                controller.rotate_command();
                break;
        }
    }
    view.end_progress();
    if (view.refused()) {
        terminal.err << view.refusal_text();
        return std::nullopt;
    }

    std::string printed;
    switch (call.command) {
        case WindowCommand::header:
            printed = call.json ? json_line(header_json(call, controller.header()))
                               : header_lines(controller.header());
            break;
        case WindowCommand::palette:
        case WindowCommand::frequency:
            if (!call.json) {
                printed = console_lines(view.listing());
            } else if (call.command == WindowCommand::palette) {
                printed = json_line(palette_json(call, controller, view));
            } else {
                printed = json_line(frequency_json(call, controller));
            }
            break;
        // The preview was loaded from the working copy (grey) or the rotation
        // file (rotate) and holds its bytes: no need to read them back.
        case WindowCommand::grey:
        case WindowCommand::rotate:
            write_file_replacing(call.out, controller.preview().bytes);
            break;
    }
    return printed;
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code ignored;
    return std::filesystem::equivalent(a, b, ignored);
}

}  // namespace

int run_window_command(const WindowCall& call, const Terminal& terminal) {
    if (!call.out.empty() && same_file(call.file, call.out)) {
        terminal.err << console_lines(messages::file_message(messages::kCliOutIsInput, call.out));
        return kExitRefused;
    }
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
