#include "cli/cli_run.hpp"

#include <filesystem>
#include <new>
#include <optional>
#include <string_view>

#include "bitmap/bitmap_header.hpp"
#include "bitmap/file_access.hpp"
#include "bitmap/file_error.hpp"
#include "cli/console_view.hpp"
#include "cli/private_folder.hpp"
#include "cli/render_command.hpp"
#include "controller/messages.hpp"
#include "controller/viewer_controller.hpp"
#include "conversions/working_copy.hpp"

namespace pelscan::cli {

namespace {

enum class Command { header, palette, frequency, grey, rotate };

struct Call {
    Command command = Command::header;
    std::string file;
    std::string angle = "0";
    std::string out;  // empty for the commands that print
};

struct CommandForm {
    std::string_view name;
    Command command;
    std::size_t operands;  // after the command name
};

constexpr CommandForm kCommandForms[] = {
    {"header", Command::header, 1},  {"palette", Command::palette, 1},
    {"frequency", Command::frequency, 1}, {"grey", Command::grey, 2},
    {"rotate", Command::rotate, 3},
};

// A call, or nothing for a usage error. Operands are taken as they are, so an
// angle such as "-90" is not mistaken for an option.
std::optional<Call> parse_call(const std::vector<std::string>& args) {
    if (args.empty()) return std::nullopt;
    for (const CommandForm& form : kCommandForms) {
        if (args[0] != form.name) continue;
        if (args.size() != form.operands + 1) return std::nullopt;
        Call call;
        call.command = form.command;
        call.file = args[1];
        if (form.command == Command::grey) call.out = args[2];
        if (form.command == Command::rotate) {
            call.angle = args[2];
            call.out = args[3];
        }
        return call;
    }
    return std::nullopt;
}

// What a successful call prints.
struct Outcome {
    std::string printed;
};

std::string header_lines(const ConsoleView& view) {
    std::string text;
    for (const HeaderField& field : kHeaderFields) {
        text += field.name;
        text += '\t';
        text += view.field_text(field.box);
        text += '\n';
    }
    return text;
}

// Drives the controller as the window would: Open, then the one command. The
// working copies live in a private folder that is gone when this returns.
std::optional<Outcome> run_controller(const Call& call, std::ostream& err, bool progress) {
    const PrivateFolder folder;
    ConsoleView view(call.file, call.angle, progress ? &err : nullptr);
    // The folder is deleted when the run ends: its files need not reach the disk.
    ViewerController controller(view, folder.path(), Durability::unsynced);

    controller.open_file();
    if (!view.refused()) {
        switch (call.command) {
            case Command::header: break;
            case Command::palette: controller.list_colour_table_command(); break;
            case Command::frequency: controller.list_index_frequency_command(); break;
            case Command::grey: controller.grey_command(); break;
            case Command::rotate: controller.rotate_command(); break;
        }
    }
    view.end_progress();
    if (view.refused()) {
        err << view.refusal_text();
        return std::nullopt;
    }

    Outcome outcome;
    switch (call.command) {
        case Command::header: outcome.printed = header_lines(view); break;
        case Command::palette:
        case Command::frequency: outcome.printed = console_lines(view.listing()); break;
        // The preview was loaded from the working copy (grey) or the rotation
        // file (rotate) and holds its bytes: no need to read them back.
        case Command::grey:
        case Command::rotate: write_file_replacing(call.out, controller.preview().bytes); break;
    }
    return outcome;
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code ignored;
    return std::filesystem::equivalent(a, b, ignored);
}

int run_call(const Call& call, std::ostream& out, std::ostream& err, bool progress) {
    if (!call.out.empty() && same_file(call.file, call.out)) {
        err << console_lines(messages::file_message(messages::kCliOutIsInput, call.out));
        return kExitRefused;
    }
    const std::optional<Outcome> outcome = run_controller(call, err, progress);
    if (!outcome) return kExitRefused;
    out << outcome->printed << std::flush;
    if (!out) {
        err << console_lines(messages::file_message(messages::kCannotWrite, "stdout"));
        return kExitRefused;
    }
    return kExitSuccess;
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool progress_on_err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << messages::kCliUsage << std::flush;
        return kExitSuccess;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << messages::version_text() << '\n' << std::flush;
        return kExitSuccess;
    }
    if (!args.empty() && args[0] == "render") return render_command(args, err);
    const std::optional<Call> call = parse_call(args);
    if (!call) {
        err << messages::kCliUsage << std::flush;
        return kExitUsage;
    }
    // The controller catches its own file errors; these come from the folder,
    // reading the result back, or writing OUT.
    try {
        return run_call(*call, out, err, progress_on_err);
    } catch (const FileError& e) {
        const auto message = e.kind() == FileError::Kind::read ? messages::kCannotRead
                                                               : messages::kCannotWrite;
        err << console_lines(messages::file_message(message, e.path()));
    } catch (const std::bad_alloc&) {
        err << console_lines(messages::kOutOfMemory);
    } catch (const std::exception& e) {
        err << console_lines(e.what());
    }
    return kExitRefused;
}

}  // namespace pelscan::cli
