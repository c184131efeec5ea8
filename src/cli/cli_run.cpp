/*
 * Parses the command line with CLI11, finds the subcommand it names and hands that command's
 * settings to the function that carries it out. Each builder registers its options on a parser and
 * returns it with a closure to run after the parse; CLI11 writes the words into settings the
 * closure also holds. Value checks run during the parse, so the closures convert texts that were
 * already accepted. Mistakes that only show afterwards, such as stray words, become usage errors
 * before any work starts, and exceptions from the work itself end in the refusal exit code.
 */
#include "cli/cli_run.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <thread>

#include "bitmap/files/file_error.hpp"
#include "bitmap/text/text_format.hpp"
#include "cli/check_command.hpp"
#include "cli/console_view.hpp"
#include "cli/convert_command.hpp"
#include "cli/diff_command.hpp"
#include "cli/dump_command.hpp"
#include "cli/fields_command.hpp"
#include "cli/layout_command.hpp"
#include "cli/palette_export_command.hpp"
#include "cli/profile_command.hpp"
#include "cli/render_command.hpp"
#include "cli/repair_command.hpp"
#include "cli/report_command.hpp"
#include "cli/stats_command.hpp"
#include "cli/usage_text.hpp"
#include "cli/window_commands.hpp"
#include "controller/refusal.hpp"
#include "reports/palette_export.hpp"
#include "texts/cli_usage_texts.hpp"
#include "texts/conversion_texts.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

namespace {

// The most threads -j takes.
constexpr int kMaxJobs = 256;

// One subcommand: its part of the command line, and what runs it once parsed.
struct Subcommand {
    // Owned by the CLI::App it was added to, so a Subcommand must not be used after that app is
    // gone.
    CLI::App* parser;
    std::function<int(const Terminal&)> run;
};

// An empty `subcommand` is for mistakes made outside any subcommand. The exit code is returned so
// that callers can report and leave in one statement.
int usage_error(const Terminal& terminal, std::string_view subcommand, std::string_view mistake) {
    terminal.err << usage_error_text(subcommand, mistake) << std::flush;
    return kExitUsage;
}

// Each subcommand has a --help of its own. The words it cannot place are kept
// (not thrown at once), so that the usage error can name them.
CLI::App* add_subcommand(CLI::App& app, const char* name) {
    CLI::App* sub = app.add_subcommand(name);
    // CLI11 answers this flag by throwing CallForHelp out of the parse, which run_parsed catches
    // to print the subcommand's usage.
    sub->set_help_flag("-h,--help");
    // The words kept here are looked at by run_parsed after the parse. Without that later test a
    // misspelt option would pass unnoticed.
    sub->allow_extras();
    return sub;
}

// A check whose message names the value given, as the usage error shows it.
CLI::Validator value_check(std::function<bool(const std::string&)> accepts, std::string_view why,
                           const char* what) {
    // CLI11 takes an empty result as accepted and any other text as the error. `why` is copied
    // into a string of its own, because callers pass views of texts that end with the builder
    // while the validator runs later.
    return CLI::Validator(
        [accepts = std::move(accepts), why = std::string(why)](std::string& text) {
            return accepts(text) ? std::string() : in_quotes(text) + why;
        },
        what);
}

void add_file_operand(CLI::App& sub, std::string& file) {
    // CLI11 keeps a reference to `file` and fills it during the parse, so the string has to
    // outlive the builder that calls this. The same holds for the flag in add_json_flag.
    sub.add_option("FILE", file)->required();
}

void add_json_flag(CLI::App& sub, bool& json) {
    sub.add_flag("--json", json);
}

// header, palette, frequency: FILE, printed as text or with --json as one JSON line.
Subcommand printing_window_command(CLI::App& app, const char* name, WindowCommand command) {
    // The call is on the heap and shared because the options refer to its fields after this
    // function has returned; the closure below keeps it alive. std::function needs a closure that
    // can be copied, which a unique_ptr would prevent.
    auto call = std::make_shared<WindowCall>();
    call->command = command;
    CLI::App* sub = add_subcommand(app, name);
    add_file_operand(*sub, call->file);
    add_json_flag(*sub, call->json);
    return {sub, [call](const Terminal& terminal) { return run_window_command(*call, terminal); }};
}

// palette FILE [--json], or with --format the colour table as a palette file.
Subcommand palette_command(CLI::App& app) {
    // Two calls are prepared, since the command has two results. Which one runs is decided in the
    // closure by whether --format was given.
    auto call = std::make_shared<WindowCall>();
    call->command = WindowCommand::palette;
    auto export_call = std::make_shared<PaletteExportCall>();
    CLI::App* sub = add_subcommand(app, "palette");
    add_file_operand(*sub, call->file);
    add_json_flag(*sub, call->json);
    const std::string formats =
        std::string(messages::kCliNotOneOf) + std::string(messages::kCliPaletteFormats);
    CLI::Option* format =
        sub->add_option("--format", export_call->format)
            ->check(value_check(
                [](const std::string& name) { return palette_format_named(name).has_value(); },
                formats, "FORMAT"));
    // -o has a meaning only for an exported palette, so the parse refuses it without --format.
    sub->add_option("-o", export_call->out)->needs(format);
    // The flag is looked up by name at this point, so add_json_flag has to come first.
    format->excludes("--json");
    return {sub, [call, export_call, format](const Terminal& terminal) {
                if (format->count() == 0) return run_window_command(*call, terminal);
                // FILE is bound to `call` alone, so the export gets its path from there.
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
    // From the first word it cannot place, CLI11 now leaves the rest unread. No operand is
    // declared, so for "rotate a.bmp -90 b.bmp" the words a.bmp, -90 and b.bmp all arrive in
    // remaining(), and -90 is not mistaken for an option.
    sub->prefix_command();
    return {sub, [sub](const Terminal& terminal) {
                const std::vector<std::string> operands = sub->remaining();
                // Nothing is marked as required for the parser, so the number of operands is
                // checked here. The message gives the number found, for example 2 when OUT was
                // forgotten.
                if (operands.size() != 3) {
                    return usage_error(
                        terminal, "rotate",
                        std::string(messages::kCliRotateOperands) +
                            decimal_text(static_cast<std::int64_t>(operands.size())) +
                            std::string(messages::kCliOperands));
                }
                // A local call is enough here, because no option refers to its fields.
                WindowCall call;
                call.command = WindowCommand::rotate;
                call.file = operands[0];
                call.angle = operands[1];
                call.out = operands[2];
                return run_window_command(call, terminal);
            }};
}

// render FILE OUT [--box WxH] [--index N] [--alpha MODE]
Subcommand render_subcommand(CLI::App& app) {
    // Box, index and alpha mode are held as the words typed, so that a refusal can quote them; the
    // closure converts them once the parse has accepted them.
    struct Settings {
        RenderCall call;
        std::string box;
        std::string index;
        std::string alpha;
    };
    auto settings = std::make_shared<Settings>();
    CLI::App* sub = add_subcommand(app, "render");
    add_file_operand(*sub, settings->call.file);
    sub->add_option("OUT", settings->call.out)->required();
    // A box that is not WxH, or a second --box, is a usage error like any other.
    const CLI::Validator box_check =
        value_check([](const std::string& text) { return box_size(text).has_value(); },
                    messages::kCliNotABox, "WxH");
    CLI::Option* box = sub->add_option("--box", settings->box)
                           ->check(box_check)
                           ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    const CLI::Validator index_check =
        value_check([](const std::string& text) { return element_index(text).has_value(); },
                    messages::kCliNotAnIndex, "N");
    CLI::Option* index = sub->add_option("--index", settings->index)
                             ->check(index_check)
                             ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    sub->add_flag("--colour-managed", settings->call.colour_managed);
    const CLI::Validator alpha_check =
        value_check([](const std::string& text) { return alpha_mode_named(text).has_value(); },
                    messages::kCliNotAnAlphaMode, "MODE");
    CLI::Option* alpha = sub->add_option("--alpha", settings->alpha)
                             ->check(alpha_check)
                             ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    return {sub, [settings, box, index, alpha](const Terminal& terminal) {
                // count() tells an option that was given from one that was not; the latter leaves
                // the default in the call untouched.
                if (box->count() > 0) settings->call.box = box_size(settings->box);
                if (index->count() > 0) settings->call.index = element_index(settings->index);
                // The optional can be dereferenced because alpha_check has accepted this very text
                // through the same function.
                if (alpha->count() > 0) settings->call.alpha = *alpha_mode_named(settings->alpha);
                return run_render(settings->call, terminal.err);
            }};
}

// profile FILE OUT
Subcommand profile_subcommand(CLI::App& app) {
    // `first` is FILE and `second` is OUT, in the order the command line has them.
    auto call = std::make_shared<std::pair<std::string, std::string>>();
    CLI::App* sub = add_subcommand(app, "profile");
    add_file_operand(*sub, call->first);
    sub->add_option("OUT", call->second)->required();
    return {sub, [call](const Terminal& terminal) {
                return run_profile_command(call->first, call->second, terminal.err);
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
    // `run` is a plain function pointer, copied into the closure; it is what makes one builder
    // serve both commands.
    return {sub, [settings, run](const Terminal& terminal) {
                return run(settings->file, settings->json, terminal);
            }};
}

// A -j value: a whole number of threads from 1 to kMaxJobs.
bool is_job_count(const std::string& text) {
    // With at most three characters, all of them digits, std::stoi below can neither throw nor
    // overflow. Signs and spaces are refused as well: "256" passes, while "0", "257" and "+4" do
    // not.
    if (text.empty() || text.size() > 3) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    const int count = std::stoi(text);
    return count >= 1 && count <= kMaxJobs;
}

// --format FORMAT, --lang LANG and -o OUT, of check and report.
void add_report_options(CLI::App& sub, std::string& format, std::string& lang, std::string& out,
                        std::string_view formats, bool text) {
    // `text` says whether the plain text format may be named. check allows it and report does not,
    // so for report the word is refused although report_format_named knows it. `formats` is only
    // the list shown in the message and has to agree with that choice.
    sub.add_option("--format", format)
        ->check(value_check(
            [text](const std::string& name) {
                const auto named = report_format_named(name);
                return named && (text || *named != ReportFormat::text);
            },
            std::string(messages::kCliNotOneOf) + std::string(formats), "FORMAT"));
    sub.add_option("--lang", lang)
        ->check(value_check(
            [](const std::string& name) { return name == "ja" || name == "en"; },
            std::string(messages::kCliNotOneOf) + std::string(messages::kCliLanguages), "LANG"));
    sub.add_option("-o", out);
}

// report [--format FORMAT] [--thumbnails] [--lang LANG] [-o OUT] [JSONL...]
Subcommand report_command(CLI::App& app) {
    struct Settings {
        ReportCall call;
        std::string format;
        std::string lang;
    };
    auto settings = std::make_shared<Settings>();
    CLI::App* sub = add_subcommand(app, "report");
    sub->add_option("JSONL", settings->call.inputs);
    add_report_options(*sub, settings->format, settings->lang, settings->call.out,
                       messages::kCliSavedReportFormats, false);
    sub->add_flag("--thumbnails", settings->call.settings.thumbnails);
    return {sub, [settings](const Terminal& terminal) {
                ReportSettings& report = settings->call.settings;
                // CSV is the format when the name yields none; a wrong name does not get this far,
                // because the option's check refuses it.
                report.format = report_format_named(settings->format).value_or(ReportFormat::csv);
                // Only "en" selects English, so a command line without --lang gives a Japanese
                // report.
                report.language = settings->lang == "en" ? Language::english : Language::japanese;
                return run_report_command(settings->call, terminal, std::cin);
            }};
}

// check [-q SEVERITY] [--json] [-j N] [--files-from LIST [-0]] [-r DIR]... [FILE...]
Subcommand check_command(CLI::App& app) {
    struct Settings {
        CheckCall call;
        std::string quiet;
        std::string jobs;
        std::string format;
        std::string lang;
    };
    auto settings = std::make_shared<Settings>();
    // A reference into the shared settings, not a copy: the options below have to write into the
    // call that the closure passes on.
    CheckFileSources& sources = settings->call.sources;
    CLI::App* sub = add_subcommand(app, "check");
    sub->add_option("FILE", sources.files);
    add_json_flag(*sub, settings->call.json);
    sub->add_option("-q", settings->quiet)
        ->check(value_check(
            [](const std::string& level) {
                return level == "error" || level == "warning" || level == "info";
            },
            std::string(messages::kCliNotOneOf) + std::string(messages::kCliSeverities), "LEVEL"));
    sub->add_option("--files-from", sources.files_from);
    sub->add_flag("-0", sources.null_separated);
    // Each -r takes exactly one folder. Otherwise "-r photos a.bmp" would take a.bmp as a second
    // folder instead of as a FILE operand.
    sub->add_option("-r", sources.folders)->allow_extra_args(false);
    sub->add_option("-j", settings->jobs)
        ->check(value_check(is_job_count, messages::kCliNotAJobCount, "N"));
    add_report_options(*sub, settings->format, settings->lang, settings->call.out,
                       messages::kCliReportFormats, true);
    sub->add_flag("--summary", settings->call.summary);
    return {sub, [settings](const Terminal& terminal) {
                CheckCall& call = settings->call;
                const CheckFileSources& from = call.sources;
                // FILE cannot be marked as required, since a list or a folder will do in its
                // place. That at least one of the three was given is therefore tested here.
                if (from.files.empty() && from.files_from.empty() && from.folders.empty()) {
                    return usage_error(terminal, "check", messages::kCliCheckNoFiles);
                }
                // -0 describes how the names in a list are separated, so it is refused when there
                // is no list to read.
                if (from.null_separated && from.files_from.empty()) {
                    return usage_error(terminal, "check", messages::kCliNullNeedsList);
                }
                call.at_least = severity_from_name(settings->quiet);
                call.format = report_format_named(settings->format);
                call.language = settings->lang == "en" ? Language::english : Language::japanese;
                // hardware_concurrency may return 0 when the number is not known, and max turns
                // that into one thread. A given -j has passed is_job_count, so std::stoi cannot
                // fail on it.
                call.jobs = settings->jobs.empty()
                                ? std::max(std::thread::hardware_concurrency(), 1u)
                                : static_cast<unsigned>(std::stoi(settings->jobs));
                return run_check_command(call, terminal, std::cin);
            }};
}

// repair FILE OUT [--dry-run] [--json] [--pad]
Subcommand repair_subcommand(CLI::App& app) {
    auto call = std::make_shared<RepairCall>();
    CLI::App* sub = add_subcommand(app, "repair");
    add_file_operand(*sub, call->file);
    // OUT has to be named even with --dry-run, since the parser requires it whatever flags are
    // given.
    sub->add_option("OUT", call->out)->required();
    sub->add_flag("--dry-run", call->dry_run);
    add_json_flag(*sub, call->json);
    sub->add_flag("--pad", call->pad);
    return {sub, [call](const Terminal& terminal) { return run_repair(*call, terminal); }};
}

// diff A B [--json] [--png DIFF.png] [--limit N]
Subcommand diff_subcommand(CLI::App& app) {
    auto call = std::make_shared<DiffCall>();
    CLI::App* sub = add_subcommand(app, "diff");
    sub->add_option("A", call->a)->required();
    sub->add_option("B", call->b)->required();
    add_json_flag(*sub, call->json);
    sub->add_option("--png", call->png)->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    // The text is checked before CLI11 converts it into `limit`. Nine digits at most keep the
    // value at 999999999 or below, which fits a 32-bit integer, and a minus sign is refused with
    // the other characters that are not digits.
    sub->add_option("--limit", call->limit)
        ->check(value_check(
            [](const std::string& text) {
                return !text.empty() && text.size() <= 9 &&
                       text.find_first_not_of("0123456789") == std::string::npos;
            },
            messages::kCliNotALimit, "N"))
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    return {sub, [call](const Terminal& terminal) { return run_diff(*call, terminal); }};
}

// dump FILE [--offset N] [--length N] [--json]
Subcommand dump_subcommand(CLI::App& app) {
    struct Settings {
        DumpCall call;
        std::string offset;
        std::string length;
    };
    auto settings = std::make_shared<Settings>();
    CLI::App* sub = add_subcommand(app, "dump");
    add_file_operand(*sub, settings->call.file);
    add_json_flag(*sub, settings->call.json);
    // One validator serves both options, so --offset and --length accept the same spellings, and
    // both are converted by the function that checked them.
    const CLI::Validator count_check =
        value_check([](const std::string& text) { return offset_value(text).has_value(); },
                    messages::kCliNotAByteCount, "N");
    CLI::Option* offset = sub->add_option("--offset", settings->offset)
                              ->check(count_check)
                              ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    CLI::Option* length = sub->add_option("--length", settings->length)
                              ->check(count_check)
                              ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    return {sub, [settings, offset, length](const Terminal& terminal) {
                // An option that was not given leaves its field as DumpCall sets it, so leaving
                // out --length is not the same as asking for a length of 0.
                if (offset->count() > 0) settings->call.offset = offset_value(settings->offset);
                if (length->count() > 0) settings->call.length = offset_value(settings->length);
                return run_dump(settings->call, terminal);
            }};
}

// A whole number from `least` to `most`, written in decimal digits only.
std::optional<int> bounded_number(const std::string& text, int least, int most) {
    // Six digits fit an int, so std::stoi cannot overflow. The length counts leading zeros too:
    // "000256" is read as 256, while "0000256" is refused. With the range 1 to 256, "300" passes
    // this test and is turned away by the range test below.
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    if (value < least || value > most) return std::nullopt;
    return value;
}

constexpr int kMostBits = 64;

// The range test comes first and also rules out anything that is not a number; is_bmp_bit_count
// then decides which of the values from 1 to 64 are accepted.
bool is_form_bit_count(const std::string& text) {
    const std::optional<int> bits = bounded_number(text, 1, kMostBits);
    return bits && is_bmp_bit_count(*bits);
}

constexpr int kMostDpi = 25400;  // kMaxPelsPerMeter
// Turns dots per inch into dots per metre. At the upper limit, 25400 dpi, the product is 1000000,
// well within the 32-bit field it is stored in.
constexpr double kInchesPerMetre = 1 / 0.0254;

// The settings of convert as the command line gives them, read once parsed.
struct ConvertSettings {
    // Flags and file names are written straight into the call during the parse. The texts below
    // wait until read_form_options converts them, so a closure that skipped that step would run
    // with those options ignored.
    ConvertCall call;
    std::string header, bits, compression, masks, palette_size, resolution, target, index;
};

// Fills the request from the options given.
void read_form_options(ConvertSettings& s, const CLI::App& sub) {
    // Fields whose option was not given are left alone, which keeps "not asked for" apart from any
    // value. The names asked for here must match those registered in convert_subcommand, because
    // count() throws for an option it does not know.
    FormRequest& r = s.call.request;
    if (sub.count("--header") > 0) r.header = form_header_named(s.header);
    if (sub.count("--bits") > 0) r.bits = bounded_number(s.bits, 1, kMostBits);
    if (sub.count("--compression") > 0) r.compression = form_compression_named(s.compression);
    if (sub.count("--masks") > 0) r.masks = channel_bits_named(s.masks);
    if (sub.count("--palette-size") > 0) r.palette_size = bounded_number(s.palette_size, 1, 256);
    if (sub.count("--resolution") > 0) {
        // The same bounds were checked during the parse, so the fallback of 0 is not reached from
        // the command line.
        const int dpi = bounded_number(s.resolution, 1, kMostDpi).value_or(0);
        // Rounded to the nearest whole number, not cut off: 96 dpi is 3779.53 dots per metre and
        // is stored as 3780.
        r.pels_per_metre = static_cast<std::int32_t>(std::nearbyint(dpi * kInchesPerMetre));
    }
    // "compatible" is the one word that --for accepts, so its presence says enough and the text is
    // not looked at again. A second target would need a comparison here.
    r.compatible = sub.count("--for") > 0;
    if (sub.count("--index") > 0) s.call.element = element_index(s.index).value_or(kFirstBitmap);
}

// convert IN OUT [--header H] [--bits N] [--compression C] [--masks M] [--top-down]
// [--palette-size N] [--resolution DPI] [--for compatible [--smallest]]
// [--drop-alpha] [--reduce] [--index N] [--json]
Subcommand convert_subcommand(CLI::App& app) {
    auto s = std::make_shared<ConvertSettings>();
    CLI::App* sub = add_subcommand(app, "convert");
    sub->add_option("IN", s->call.in)->required();
    sub->add_option("OUT", s->call.out)->required();
    add_json_flag(*sub, s->call.json);
    // Builds the refusal text from a common opening and the names that option accepts. The result
    // is a temporary string, which value_check copies.
    const auto one_of = [](std::string_view names) {
        return std::string(messages::kCliNotAForm) + std::string(names);
    };
    const auto single = CLI::MultiOptionPolicy::Throw;
    sub->add_option("--header", s->header)
        ->check(value_check([](const std::string& t) { return form_header_named(t).has_value(); },
                            one_of(messages::kCliHeaders), "H"))
        ->multi_option_policy(single);
    sub->add_option("--bits", s->bits)
        ->check(value_check(is_form_bit_count, messages::kCliNotABitCount, "N"))
        ->multi_option_policy(single);
    sub->add_option("--compression", s->compression)
        ->check(
            value_check([](const std::string& t) { return form_compression_named(t).has_value(); },
                        one_of(messages::kCliCompressions), "C"))
        ->multi_option_policy(single);
    sub->add_option("--masks", s->masks)
        ->check(value_check([](const std::string& t) { return channel_bits_named(t).has_value(); },
                            messages::kCliNotMasks, "M"))
        ->multi_option_policy(single);
    // This flag, like --smallest, --drop-alpha and --reduce, goes directly into the request, so
    // read_form_options has nothing to do for it.
    sub->add_flag("--top-down", s->call.request.top_down);
    sub->add_flag("--no-profile", s->call.no_profile);
    // The bounds 1 and 256 appear again in read_form_options and have to be changed in both
    // places; a value accepted here but refused there would arrive as an empty optional.
    sub->add_option("--palette-size", s->palette_size)
        ->check(
            value_check([](const std::string& t) { return bounded_number(t, 1, 256).has_value(); },
                        messages::kCliNotATableSize, "N"))
        ->multi_option_policy(single);
    sub->add_option("--resolution", s->resolution)
        ->check(value_check(
            [](const std::string& t) { return bounded_number(t, 1, kMostDpi).has_value(); },
            messages::kCliNotAResolution, "DPI"))
        ->multi_option_policy(single);
    sub->add_option("--for", s->target)
        ->check(value_check([](const std::string& t) { return t == "compatible"; },
                            messages::kCliNotATarget, "compatible"))
        ->multi_option_policy(single);
    sub->add_flag("--smallest", s->call.request.smallest);
    sub->add_flag("--drop-alpha", s->call.request.drop_alpha);
    sub->add_flag("--reduce", s->call.request.reduce);
    sub->add_option("--index", s->index)
        ->check(value_check([](const std::string& t) { return element_index(t).has_value(); },
                            messages::kCliNotAnIndex, "N"))
        ->multi_option_policy(single);
    // `sub` is captured beside the settings because read_form_options asks the parser which
    // options were given.
    return {sub, [s, sub](const Terminal& terminal) {
                read_form_options(*s, *sub);
                return run_convert(s->call, terminal);
            }};
}

// The option names of a subcommand, long and short, as its help lists them.
std::vector<std::string> option_names(const CLI::App& sub) {
    std::vector<std::string> names;
    for (const CLI::Option* option : sub.get_options()) {
        // CLI11 stores names without their dashes, so they are put back here. Operands such as
        // FILE have neither a long nor a short name and thus add nothing; "-h,--help" adds --help
        // and then -h.
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    }
    return names;
}

const Subcommand* parsed_subcommand(const std::vector<Subcommand>& subcommands) {
    for (const Subcommand& subcommand : subcommands) {
        // Also asked after a parse that threw, to learn which subcommand the mistake belongs to.
        // The pointer returned leads into the vector, which must stay as it is while the pointer
        // is used.
        if (subcommand.parser->parsed()) return &subcommand;
    }
    return nullptr;
}

// A word no subcommand or option takes.
std::string stray_word(std::string_view word, std::string_view not_an_option) {
    // A lone "-" counts as an argument and not as an option, which is why the length is tested
    // first.
    const std::string_view kind =
        word.size() > 1 && word[0] == '-' ? messages::kCliUnknownOption : not_an_option;
    return std::string(kind) + in_quotes(word);
}

// CLI11's words for a mistake with an option, said plainly where they are not.
std::string option_mistake(const CLI::ParseError& error) {
    std::string what = error.what();
    const std::size_t colon = what.find(": ");
    // An option without its value, or given twice: CLI11 names it before a colon.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr &&
        colon != std::string::npos) {
        const std::string name = what.substr(0, colon);
        // CLI11 uses one exception type for both mistakes, so its wording has to tell them apart:
        // a text such as "--box: 1 required ... missing" means the value was left out, and other
        // endings are taken as a repeated option. This depends on the library's English and should
        // be tried again when the library changes.
        const bool missing = what.ends_with(" missing");
        return name + std::string(missing ? messages::kCliNeedsValue : messages::kCliGivenTwice);
    }
    // Refusals by value_check come through here unchanged, with the typed value already quoted in
    // them.
    return what;
}

// What went wrong with a command line that CLI11 refused.
int parse_error(const CLI::ParseError& error, const std::vector<std::string>& args,
                const std::vector<Subcommand>& subcommands, const Terminal& terminal) {
    // A mistake inside a subcommand is reported under its name; the search through the words below
    // is only for when no subcommand was reached.
    if (const Subcommand* subcommand = parsed_subcommand(subcommands)) {
        return usage_error(terminal, subcommand->parser->get_name(), option_mistake(error));
    }
    // Without a subcommand the first word that is not --help or --version is the mistake.
    for (const std::string& arg : args) {
        if (arg == "-h" || arg == "--help" || arg == "--version") continue;
        const std::string word = arg.size() > 1 && arg[0] == '-'
                                     ? std::string(messages::kCliUnknownOption) + in_quotes(arg)
                                     : in_quotes(arg) + std::string(messages::kCliNotASubcommand);
        return usage_error(terminal, {}, word);
    }
    // Reached when there is no word other than the help and version flags, so CLI11's own message
    // is all there is to show.
    return usage_error(terminal, {}, error.what());
}

// Every subcommand, in the order the usage text lists them.
std::vector<Subcommand> every_subcommand(CLI::App& app) {
    // Making the vector copies each entry, but copies of a closure share their settings through
    // the shared_ptr, so they still see what the parser wrote.
    return {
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
        diff_subcommand(app),
        dump_subcommand(app),
        convert_subcommand(app),
        profile_subcommand(app),
        report_command(app),
    };
}

int run_parsed(const std::vector<std::string>& args, const Terminal& terminal) {
    CLI::App app("pelscan-cli");
    // Called without a name, this removes the help flag CLI11 adds by itself. --help then becomes
    // an ordinary flag that can be tested after the parse, together with --version.
    app.set_help_flag();
    bool help = false;
    bool version = false;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    // One subcommand per call; later words that happen to name one are its operands.
    app.require_subcommand(0, 1);

    // Has to come before the parse, which can only recognise subcommands already registered. It is
    // declared after `app`, so the parsers its entries point to outlive it.
    const std::vector<Subcommand> subcommands = every_subcommand(app);

    // CallForHelp is itself a ParseError, so its handler has to stay first; in the other order a
    // request for help would be reported as a mistake.
    try {
        // CLI11 takes a vector of words in reverse order and reads from its end, so "header a.bmp"
        // is passed as a.bmp, header. The program's name is not expected among them.
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::CallForHelp&) {
        // Only the subcommands have a help flag.
        const Subcommand* subcommand = parsed_subcommand(subcommands);
        const CLI::App& sub = *subcommand->parser;
        terminal.out << subcommand_usage(sub.get_name(), option_names(sub)) << std::flush;
        return kExitSuccess;
    } catch (const CLI::ParseError& error) {
        return parse_error(error, args, subcommands, terminal);
    }
    // --help and --version stand alone.
    if (help || version) {
        // Counts all the words, so "--help header" is refused, and so is "--help --version", which
        // is reported under --help.
        if (args.size() != 1) {
            const std::string name = help ? "--help" : "--version";
            return usage_error(terminal, {}, name + std::string(messages::kCliStandsAlone));
        }
        if (help) {
            terminal.out << messages::kCliUsage << std::flush;
        } else {
            terminal.out << messages::version_text() << '\n' << std::flush;
        }
        return kExitSuccess;
    }
    const Subcommand* subcommand = parsed_subcommand(subcommands);
    if (subcommand == nullptr) return usage_error(terminal, {}, messages::kCliNoSubcommand);
    const CLI::App& sub = *subcommand->parser;
    // rotate is left out because its operands are exactly the words in remaining(), and it counts
    // them itself. For the others only the first stray word is named.
    if (!sub.get_prefix_command() && sub.remaining_size() > 0) {
        return usage_error(terminal, sub.get_name(),
                           stray_word(sub.remaining().front(), messages::kCliUnexpectedArgument));
    }
    return subcommand->run(terminal);
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool progress_on_err) {
    const Terminal terminal{out, err, progress_on_err};
    // The controller catches its own file errors; these come from making the
    // private folder, reading FILE or writing OUT.
    try {
        // The handlers go from the particular to the general: bad_alloc is a std::exception, so it
        // must be caught before that one to get its own message. An exception of a type not listed
        // would leave this function.
        return run_parsed(args, terminal);
    } catch (const FileError& e) {
        err << console_lines(file_error_message(e));
    } catch (const std::bad_alloc&) {
        err << console_lines(refusal_message(Refusal::out_of_memory));
    } catch (const std::exception& e) {
        err << console_lines(e.what());
    }
    // Reached only after one of the handlers has written its message; a finished run returns its
    // own exit code from inside the try block.
    return kExitRefused;
}

}  // namespace pelscan::cli
