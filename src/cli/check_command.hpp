#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/check_file_source.hpp"
#include "cli/report_writer.hpp"
#include "cli/terminal.hpp"
#include "reports/finding_catalogue.hpp"

namespace pelscan::cli {

struct CheckCall {
    CheckFileSources sources;
    bool json = false;
    // -j: files checked at once; their reports still come out in input order.
    unsigned jobs = 1;
    // -q: print only the files with findings of this severity or worse, and only those findings.
    std::optional<Severity> at_least;
    // --format; nothing: text, or JSON with --json, as before --format was there.
    std::optional<ReportFormat> format;
    std::string out;       // -o: the report goes to this file instead of standard output
    bool summary = false;  // --summary
    Language language = Language::japanese;  // --lang, of the HTML page
};

// pelscan-cli check FILE...: the check report of each file, as text or one
// JSON line per file, with a files-done progress line on a terminal. Exit
// status 0 when no file has an error, 1 when one has or cannot be read.
// Standard output is what checking each file alone prints, one after another.
int run_check_command(const CheckCall& call, const Terminal& terminal,
                      std::istream& standard_input);

// "error", "warning", "info" as -q takes them.
std::optional<Severity> severity_from_name(std::string_view name);

// The text --summary prints after the files.
std::string summary_text(const ReportTotals& totals);

}  // namespace pelscan::cli
