#include "cli/cli_run.hpp"

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <new>

#include "bitmap/file_error.hpp"
#include "cli/check_command.hpp"
#include "cli/console_view.hpp"
#include "cli/fields_command.hpp"
#include "cli/layout_command.hpp"
#include "cli/palette_export_command.hpp"
#include "cli/render_command.hpp"
#include "cli/repair_command.hpp"
#include "cli/stats_command.hpp"
#include "cli/window_commands.hpp"
#include "texts/messages.hpp"
#include "controller/refusal.hpp"

namespace pelscan::cli {

namespace {

// One subcommand: its part of the command line, and what runs it once parsed.
struct Subcommand {
    CLI::App* parser;
    std::function<int(const Terminal&)> run;
};

int usage_error(const Terminal& terminal) {
    terminal.err << messages::kCliUsage << std::flush;
    return kExitUsage;
}

// The help is the program's bilingual text, so no subcommand has a --help of its own.
CLI::App* add_subcommand(CLI::App& app, const char* name) {
    CLI::App* sub = app.add_subcommand(name);
    sub->set_help_flag();
    return sub;
}

void add_file_operand(CLI::App& sub, std::string& file) {
    sub.add_option("FILE", file)->required();
}

void add_json_flag(CLI::App& sub, bool& json) {
    sub.add_flag("--json", json);
}

// header, palette, frequency: FILE, printed as text or with --json as one JSON line.
Subcommand printing_window_command(CLI::App& app, const char* name, WindowCommand command) {
    auto call = std::make_shared<WindowCall>();
    call->command = command;
    CLI::App* sub = add_subcommand(app, name);
    add_file_operand(*sub, call->file);
    add_json_flag(*sub, call->json);
    return {sub, [call](const Terminal& terminal) { return run_window_command(*call, terminal); }};
}

// palette FILE [--json], or with --format the colour table as a palette file.
Subcommand palette_command(CLI::App& app) {
    auto call = std::make_shared<WindowCall>();
    call->command = WindowCommand::palette;
    auto export_call = std::make_shared<PaletteExportCall>();
    CLI::App* sub = add_subcommand(app, "palette");
    add_file_operand(*sub, call->file);
    add_json_flag(*sub, call->json);
    CLI::Option* format = sub->add_option("--format", export_call->format);
    sub->add_option("-o", export_call->out)->needs(format);
    format->excludes("--json");
    return {sub, [call, export_call, format](const Terminal& terminal) {
                if (format->count() == 0) return run_window_command(*call, terminal);
                export_call->file = call->file;
                return run_palette_export(*export_call, terminal);
            }};
}

Subcommand stats_command(CLI::App& app) {
    auto call = std::make_shared<StatsCall>();
    CLI::App* sub = add_subcommand(app, "stats");
    add_file_operand(*sub, call->file);
    add_json_flag(*sub, call->json);
    return {sub, [call](const Terminal& terminal) { return run_stats(*call, terminal); }};
}

Subcommand grey_command(CLI::App& app) {
    auto call = std::make_shared<WindowCall>();
    call->command = WindowCommand::grey;
    CLI::App* sub = add_subcommand(app, "grey");
    add_file_operand(*sub, call->file);
    sub->add_option("OUT", call->out)->required();
    return {sub, [call](const Terminal& terminal) { return run_window_command(*call, terminal); }};
}

// rotate FILE ANGLE OUT. The angle box takes any text ("-90", "-.5", "abc"),
// so the three operands are taken as they come rather than read as options.
Subcommand rotate_command(CLI::App& app) {
    CLI::App* sub = add_subcommand(app, "rotate");
    sub->prefix_command();
    return {sub, [sub](const Terminal& terminal) {
                const std::vector<std::string> operands = sub->remaining();
                if (operands.size() != 3) return usage_error(terminal);
                WindowCall call;
                call.command = WindowCommand::rotate;
                call.file = operands[0];
                call.angle = operands[1];
                call.out = operands[2];
                return run_window_command(call, terminal);
            }};
}

// render FILE OUT [--box WxH]
Subcommand render_subcommand(CLI::App& app) {
    struct Settings {
        RenderCall call;
        std::string box;
    };
    auto settings = std::make_shared<Settings>();
    CLI::App* sub = add_subcommand(app, "render");
    add_file_operand(*sub, settings->call.file);
    sub->add_option("OUT", settings->call.out)->required();
    // A box that is not WxH, or a second --box, is a usage error like any other.
    const CLI::Validator box_check(
        [](std::string& text) { return box_size(text) ? std::string() : "not WxH"; }, "WxH");
    CLI::Option* box = sub->add_option("--box", settings->box)
                           ->check(box_check)
                           ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    return {sub, [settings, box](const Terminal& terminal) {
                if (box->count() > 0) settings->call.box = box_size(settings->box);
                return run_render(settings->call, terminal.err);
            }};
}

// fields FILE, layout FILE: one file, as text or one JSON line.
Subcommand report_subcommand(CLI::App& app, const char* name,
                              int (*run)(const std::string&, bool, const Terminal&)) {
    struct Settings {
        std::string file;
        bool json = false;
    };
    auto settings = std::make_shared<Settings>();
    CLI::App* sub = add_subcommand(app, name);
    add_file_operand(*sub, settings->file);
    add_json_flag(*sub, settings->json);
    return {sub, [settings, run](const Terminal& terminal) {
                return run(settings->file, settings->json, terminal);
            }};
}

// check [-q SEVERITY] [--json] FILE...
Subcommand check_command(CLI::App& app) {
    struct Settings {
        CheckCall call;
        std::string quiet;
    };
    auto settings = std::make_shared<Settings>();
    CLI::App* sub = add_subcommand(app, "check");
    sub->add_option("FILE", settings->call.files)->required();
    add_json_flag(*sub, settings->call.json);
    sub->add_option("-q", settings->quiet)->check(CLI::IsMember({"error", "warning", "info"}));
    return {sub, [settings](const Terminal& terminal) {
                settings->call.at_least = severity_from_name(settings->quiet);
                return run_check_command(settings->call, terminal);
            }};
}

// repair FILE OUT [--dry-run] [--json] [--pad]
Subcommand repair_subcommand(CLI::App& app) {
    auto call = std::make_shared<RepairCall>();
    CLI::App* sub = add_subcommand(app, "repair");
    add_file_operand(*sub, call->file);
    sub->add_option("OUT", call->out)->required();
    sub->add_flag("--dry-run", call->dry_run);
    add_json_flag(*sub, call->json);
    sub->add_flag("--pad", call->pad);
    return {sub, [call](const Terminal& terminal) { return run_repair(*call, terminal); }};
}

int run_parsed(const std::vector<std::string>& args, const Terminal& terminal) {
    CLI::App app("pelscan-cli");
    app.set_help_flag();
    bool help = false;
    bool version = false;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    // One subcommand per call; later words that happen to name one are its operands.
    app.require_subcommand(0, 1);

    const std::vector<Subcommand> subcommands = {
        printing_window_command(app, "header", WindowCommand::header),
        palette_command(app),
        printing_window_command(app, "frequency", WindowCommand::frequency),
        grey_command(app),
        rotate_command(app),
        render_subcommand(app),
        report_subcommand(app, "fields", run_fields_command),
        report_subcommand(app, "layout", run_layout_command),
        check_command(app),
        stats_command(app),
        repair_subcommand(app),
    };

    try {
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ParseError&) {
        return usage_error(terminal);
    }
    // --help and --version stand alone.
    if (help || version) {
        if (args.size() != 1) return usage_error(terminal);
        if (help) {
            terminal.out << messages::kCliUsage << std::flush;
        } else {
            terminal.out << messages::version_text() << '\n' << std::flush;
        }
        return kExitSuccess;
    }
    for (const Subcommand& subcommand : subcommands) {
        if (subcommand.parser->parsed()) return subcommand.run(terminal);
    }
    return usage_error(terminal);
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool progress_on_err) {
    const Terminal terminal{out, err, progress_on_err};
    // The controller catches its own file errors; these come from making the
    // private folder, reading FILE or writing OUT.
    try {
        return run_parsed(args, terminal);
    } catch (const FileError& e) {
        err << console_lines(file_error_message(e));
    } catch (const std::bad_alloc&) {
        err << console_lines(refusal_message(Refusal::out_of_memory));
    } catch (const std::exception& e) {
        err << console_lines(e.what());
    }
    return kExitRefused;
}

}  // namespace pelscan::cli
