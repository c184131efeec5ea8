#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/check_record.hpp"
#include "reports/check_report_text.hpp"

namespace pelscan::cli {

// The forms check --format and report write.
enum class ReportFormat { text, json, csv, junit, sarif, html };

// "text", "json", ... as --format takes them.
std::optional<ReportFormat> report_format_named(std::string_view name);

struct ReportSettings {
    ReportFormat format = ReportFormat::text;
    bool summary = false;                    // --summary: the totals after the files
    Language language = Language::japanese;  // the HTML page's
    bool thumbnails = false;                 // the HTML page's pictures
};

// What report passed over: one line of an input, or a whole input that could
// not be opened (line 0).
struct SkippedInput {
    std::string input;  // as named on the command line, "-" for standard input
    std::int64_t line = 0;
    std::string fault;  // English: "not a whole JSON object"
};

// "line 3 of shard.jsonl could not be read: not a whole JSON object".
std::string skipped_text(const SkippedInput& skipped);

// Writes one report: its opening, each file's piece in input order, its end.
// piece() may run on any thread, for many files at once; the rest run in order.
// skip() comes in input order among the pieces; a form with no place for what
// report passed over leaves it to standard error and the exit status.
class ReportWriter {
  public:
    virtual ~ReportWriter() = default;
    virtual void begin(std::ostream& out);
    virtual std::string piece(const CheckRecord& record) const = 0;
    virtual void put(const std::string& piece, std::ostream& out);
    virtual void skip(const SkippedInput& skipped, std::ostream& out);
    virtual void end(const ReportTotals& totals, std::ostream& out);
};

// The writer of every form but text, which check writes from its findings.
std::unique_ptr<ReportWriter> make_report_writer(const ReportSettings& settings);

// The JSON Lines form: a check --json line a file, and with --summary a last
// line {"summary": true, ...}.
std::unique_ptr<ReportWriter> make_json_writer(bool summary);
std::unique_ptr<ReportWriter> make_csv_writer();
std::unique_ptr<ReportWriter> make_junit_writer();
std::unique_ptr<ReportWriter> make_sarif_writer();
std::unique_ptr<ReportWriter> make_html_writer(Language language, bool thumbnails);

// The summary line of JSON Lines.
Json summary_json(const ReportTotals& totals);

}  // namespace pelscan::cli
