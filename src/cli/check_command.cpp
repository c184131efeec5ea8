/*
 * Checks many files in parallel and prints their reports in input order. run_check_command takes
 * paths from a CheckFileSource, and check_one turns each into finished text plus an error flag.
 * The output step then writes that text, advances the progress count and gathers the flags into
 * the exit status. Because check_one hands back its results by value, the output stream, the count
 * and the combined flag are touched in the output step alone while files are being checked.
 */
#include "cli/check_command.hpp"

#include <algorithm>

#include "bitmap/text_format.hpp"
#include "cli/json_line.hpp"
#include "cli/ordered_parallel.hpp"
#include "cli/progress_line.hpp"
#include "reports/check_report.hpp"
#include "reports/check_report_text.hpp"

namespace pelscan::cli {

namespace {

// Severities count upwards from the gravest, so "this or worse" is a `<=` test: a limit of warning
// keeps errors and warnings and drops info. Without a limit every finding stays.
std::vector<Finding> shown_findings(const CheckReport& report, std::optional<Severity> at_least) {
    if (!at_least) return report.findings;
    std::vector<Finding> shown;
    for (const Finding& finding : report.findings) {
        if (finding.kind().severity <= *at_least) shown.push_back(finding);
    }
    return shown;
}

std::string count_text(std::size_t count, std::string_view one) {
    std::string text = decimal_text(static_cast<std::int64_t>(count)) + " " + std::string(one);
    if (count != 1) text += 's';
    return text;
}

std::string check_text(const std::string& path, const std::vector<Finding>& findings) {
    std::size_t counts[3] = {0, 0, 0};
    // The severity's numeric value is the index, so the array size and the labels below depend on
    // there being three severities in the order error, warning, info.
    for (const Finding& finding : findings) ++counts[static_cast<int>(finding.kind().severity)];
    std::string text = path + ": ";
    if (findings.empty()) return text + "no findings\n";
    text += count_text(counts[0], "error") + ", " + count_text(counts[1], "warning") + ", " +
            decimal_text(static_cast<std::int64_t>(counts[2])) + " info\n";
    // The window's listing shows the same lines, in Japanese.
    const std::string lines = check_report_text(findings, Language::english);
    // Indents the listing line by line. Each line is copied with its line break, and the step to
    // the next one relies on the last line ending in a break as well.
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = lines.find('\n', at);
        text += "  " + lines.substr(at, end - at + 1);
        at = end + 1;
    }
    return text;
}

Json check_json(const std::string& path, const std::vector<Finding>& findings) {
    Json object = file_object(path);
    Json list = Json::array();
    for (const Finding& finding : findings) {
        const FindingKind& kind = finding.kind();
        // A negative offset marks a finding without a place in the file, and becomes null in the
        // JSON.
        list.push_back(Json{{"code", kind.name},
                            {"severity", severity_name(kind.severity)},
                            {"offset", finding.offset >= 0 ? Json(finding.offset) : Json(nullptr)},
                            {"message", kind.english}});
    }
    object["findings"] = std::move(list);
    return object;
}

// What one file's check prints, and whether it found an error.
struct CheckedFile {
    // Empty when a severity limit leaves nothing to show; the file still counts as done.
    std::string printed;
    bool error = false;
};

CheckedFile check_one(const std::string& path, const CheckCall& call) {
    const CheckReport report = check_bmp_file(path);
    const std::vector<Finding> shown = shown_findings(report, call.at_least);
    // The error flag comes from the whole report, not from the filtered findings.
    CheckedFile checked{{}, report.has_at_least(Severity::error)};
    // Without a limit, a file with no findings still gets its line or JSON object; with one, it
    // prints nothing.
    if (!call.at_least || !shown.empty()) {
        checked.printed = call.json ? json_line(check_json(path, shown)) : check_text(path, shown);
    }
    return checked;
}

// Inputs in flight per thread: enough to keep every thread busy while one
// slow file holds up the output, few enough to keep memory flat.
constexpr std::size_t kWindowPerJob = 16;

}  // namespace

// Compares with the names that severity_name gives, so the option accepts the same words the JSON
// output writes. Case matters, and an unknown name gives nullopt.
std::optional<Severity> severity_from_name(std::string_view name) {
    for (const Severity severity : {Severity::error, Severity::warning, Severity::info}) {
        if (severity_name(severity) == name) return severity;
    }
    return std::nullopt;
}

int run_check_command(const CheckCall& call, const Terminal& terminal,
                      std::istream& standard_input) {
    CheckFileSource source(call.sources, standard_input);
    ProgressLine progress(terminal.progress ? &terminal.err : nullptr);
    // When the number of inputs is known the progress reads like "3/12", otherwise just "3".
    const std::string total =
        source.count_known()
            ? "/" + decimal_text(static_cast<std::int64_t>(call.sources.files.size()))
            : std::string();
    bool any_error = false;
    std::size_t done = 0;
    // A job count of 0 is treated as 1, which also keeps the window size below from being 0.
    const unsigned jobs = std::max(call.jobs, 1u);
    run_in_order<std::string, CheckedFile>(
        [&] { return source.next(); },
        [&](const std::string& path) { return check_one(path, call); },
        [&](const CheckedFile& checked) {
            any_error = any_error || checked.error;
            if (!checked.printed.empty()) {
                // The report takes the progress line's place; the progress line comes back below
                // it.
                progress.clear();
                terminal.out << checked.printed;
                // The progress line goes to a different stream, so the report is flushed before
                // that line is drawn again; otherwise the two could appear out of order.
                if (terminal.progress) terminal.out << std::flush;
            }
            ++done;
            progress.show(decimal_text(static_cast<std::int64_t>(done)) + total);
        },
        jobs, kWindowPerJob * jobs);
    progress.end();
    terminal.out << std::flush;
    // Decided only after all inputs are through: an error in one file does not keep the later ones
    // from being checked.
    return any_error ? kExitRefused : kExitSuccess;
}

}  // namespace pelscan::cli
