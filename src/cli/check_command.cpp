/*
 * Runs the check over each input and turns the results into a report and an exit status.
 * run_check_command picks the output stream; check_files then draws paths from CheckFileSource and
 * gives run_in_order three steps: fetch a path, check it with check_one, and print and count the
 * result. check_one formats its text in the checking step, so the last step only passes on
 * finished pieces. A null ReportWriter means plain text throughout, while a writer gets begin,
 * then its pieces, then end with the totals.
 */
#include "cli/check_command.hpp"

#include <algorithm>

#include "bitmap/files/file_error.hpp"
#include "bitmap/text/text_format.hpp"
#include "cli/check_record.hpp"
#include "cli/console_view.hpp"
#include "cli/json_line.hpp"
#include "cli/ordered_parallel.hpp"
#include "cli/progress_line.hpp"
#include "cli/report_output.hpp"
#include "reports/check_report.hpp"
#include "reports/check_report_text.hpp"
#include "reports/file_assessment.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

namespace {

std::vector<Finding> shown_findings(const CheckReport& report, std::optional<Severity> at_least) {
    if (!at_least) return report.findings;
    std::vector<Finding> shown;
    for (const Finding& finding : report.findings) {
        // Smaller severity values are worse, so <= keeps at_least and all that is graver: warning
        // keeps errors and warnings.
        if (finding.kind().severity <= *at_least) shown.push_back(finding);
    }
    return shown;
}

std::string count_text(std::size_t count, std::string_view one) {
    std::string text = decimal_text(static_cast<std::int64_t>(count)) + " " + std::string(one);
    if (count != 1) text += 's';
    return text;
}

std::string check_text(const std::string& path, const std::vector<Finding>& findings,
                       const std::string& verdict) {
    // Indexed by the severity's value: 0 error, 1 warning, 2 info. Only the findings passed in are
    // counted, so with -q the milder counts read 0.
    std::size_t counts[3] = {0, 0, 0};
    for (const Finding& finding : findings) ++counts[static_cast<int>(finding.kind().severity)];
    std::string text = path + ": ";
    const std::string named = verdict.empty() ? "\n" : " (" + verdict + ")\n";
    if (findings.empty()) return text + "no findings" + named;
    text += count_text(counts[0], "error") + ", " + count_text(counts[1], "warning") + ", " +
            decimal_text(static_cast<std::int64_t>(counts[2])) + " info" + named;
    // The window's listing shows the same lines, in Japanese.
    const std::string lines = check_report_text(findings, Language::english);
    // Indents each line by two spaces. This relies on each line ending in a newline, since the
    // next search starts just past the one found.
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = lines.find('\n', at);
        text += "  " + lines.substr(at, end - at + 1);
        at = end + 1;
    }
    return text;
}

// Explicit --format text names each file's verdict after its counts.
std::string verdict_text(const FileAssessment& assessment) {
    if (assessment.valid) return "valid";
    return assessment.well_formed ? "well-formed, not valid" : "not well-formed";
}

// What one file's check prints, and whether it found an error; the record
// when it is printed and counted.
struct CheckedFile {
    std::string printed;
    bool error = false;
    std::optional<CheckRecord> record;
};

CheckedFile check_one(const std::string& path, const CheckCall& call, const ReportWriter* writer) {
    const FileAssessment assessment = assess_bmp_file(path);
    const std::vector<Finding> shown = shown_findings(assessment.report, call.at_least);
    // The error flag comes from the whole report, not from the filtered findings.
    CheckedFile checked{{}, assessment.report.has_at_least(Severity::error), {}};
    // A file that -q leaves out returns without text or record, so it is missing from the summary
    // totals too.
    if (call.at_least && shown.empty()) return checked;
    // Set whenever there is a writer, which the dereference below depends on; plain text needs it
    // only for --summary.
    if (writer || call.summary) checked.record = check_record(path, assessment, shown);
    if (writer) {
        checked.printed = writer->piece(*checked.record);
    } else {
        // Compares the optional itself, so an unset format is false here although the output is
        // text: the verdict appears only when the format was given as text.
        const bool verdict = call.format == ReportFormat::text;
        checked.printed = check_text(path, shown, verdict ? verdict_text(assessment) : "");
    }
    return checked;
}

// Inputs in flight per thread: enough to keep every thread busy while one
// slow file holds up the output, few enough to keep memory flat.
constexpr std::size_t kWindowPerJob = 16;

}  // namespace

std::optional<Severity> severity_from_name(std::string_view name) {
    // Matches against severity_name, so the accepted names are the ones that function gives, in
    // exactly that spelling.
    for (const Severity severity : {Severity::error, Severity::warning, Severity::info}) {
        if (severity_name(severity) == name) return severity;
    }
    return std::nullopt;
}

std::string summary_text(const ReportTotals& totals) {
    std::string text = "total: " + count_text(static_cast<std::size_t>(totals.files), "file") +
                       ", " + decimal_text(totals.well_formed) + " well-formed, " +
                       decimal_text(totals.valid) + " valid\n";
    for (const auto& [code, count] : totals.codes) {
        text += "  " + code + ": " + decimal_text(count) + "\n";
    }
    return text;
}

namespace {

std::unique_ptr<ReportWriter> writer_for(const CheckCall& call) {
    // A format that is set overrides json; json matters only when format is empty.
    const ReportFormat format =
        call.format.value_or(call.json ? ReportFormat::json : ReportFormat::text);
    if (format == ReportFormat::text) return nullptr;
    return make_report_writer({format, call.summary, call.language, true});
}

bool check_files(const CheckCall& call, const Terminal& terminal, std::istream& standard_input,
                 std::ostream& out) {
    CheckFileSource source(call.sources, standard_input);
    ProgressLine progress(terminal.progress ? &terminal.err : nullptr);
    // Progress reads "3/10" when the number of inputs is known and "3" when it is not.
    const std::string total =
        source.count_known()
            ? "/" + decimal_text(static_cast<std::int64_t>(call.sources.files.size()))
            : std::string();
    const std::unique_ptr<ReportWriter> writer = writer_for(call);
    ReportTotals totals;
    bool any_error = false;
    std::size_t done = 0;
    // At least one job, since the window below is a multiple of it: 4 jobs give 64 inputs in
    // flight, and 0 would give none.
    const unsigned jobs = std::max(call.jobs, 1u);
    if (writer) writer->begin(out);
    run_in_order<std::string, CheckedFile>(
        [&] { return source.next(); },
        [&](const std::string& path) { return check_one(path, call, writer.get()); },
        [&](const CheckedFile& checked) {
            any_error = any_error || checked.error;
            if (checked.record) totals.add(*checked.record);
            if (!checked.printed.empty()) {
                // The report takes the progress line's place; the progress line comes back below
                // it.
                progress.clear();
                if (writer) {
                    writer->put(checked.printed, out);
                } else {
                    out << checked.printed;
                }
                // Pushes the report out before the progress line is drawn again on terminal.err,
                // which is a separate stream.
                if (terminal.progress) out << std::flush;
            }
            // Counts files with nothing to print as well, so the progress can reach the total.
            ++done;
            progress.show(decimal_text(static_cast<std::int64_t>(done)) + total);
        },
        jobs, kWindowPerJob * jobs);
    progress.end();
    if (writer) writer->end(totals, out);
    if (!writer && call.summary) out << summary_text(totals);
    return any_error;
}

}  // namespace

int run_check_command(const CheckCall& call, const Terminal& terminal,
                      std::istream& standard_input) {
    try {
        if (call.out.empty()) {
            const bool any_error = check_files(call, terminal, standard_input, terminal.out);
            terminal.out << std::flush;
            return any_error ? kExitRefused : kExitSuccess;
        }
        ReplacingOutput output(call.out);
        const bool any_error = check_files(call, terminal, standard_input, output.stream());
        // Reached only when check_files returns: an exception on the way skips the commit.
        output.commit();
        return any_error ? kExitRefused : kExitSuccess;
    } catch (const FileError& e) {
        terminal.err << console_lines(messages::file_message(messages::kCannotWrite, e.path()));
        return kExitRefused;
    }
}

}  // namespace pelscan::cli
