/*
 * Picks the writer for a report format and gives defaults to the steps a format may leave alone. A
 * caller takes a writer from make_report_writer, calls begin once, then piece and put for the
 * files, then end. The JSON Lines writer needs no opening and no separators, because its pieces
 * are whole lines.
 */
#include "cli/report_writer.hpp"

namespace pelscan::cli {

namespace {

class JsonWriter : public ReportWriter {
  public:
    explicit JsonWriter(bool summary) : summary_(summary) {}

    std::string piece(const CheckRecord& record) const override {
        return json_line(record_json(record));
    }

    void end(const ReportTotals& totals, std::ostream& out) override {
        if (summary_) out << json_line(summary_json(totals));
    }

  private:
    bool summary_;
};

}  // namespace

void ReportWriter::begin(std::ostream&) {}

void ReportWriter::put(const std::string& piece, std::ostream& out) {
    out << piece;
}

// A writer that does not override this leaves no trace of the skipped input in its report.
void ReportWriter::skip(const SkippedInput&, std::ostream&) {}

void ReportWriter::end(const ReportTotals&, std::ostream&) {}

std::string skipped_text(const SkippedInput& skipped) {
    // Lines are counted from 1, so 0 is free to stand for the whole input.
    if (skipped.line == 0) return skipped.input + " could not be read: " + skipped.fault;
    return "line " + std::to_string(skipped.line) + " of " + skipped.input +
           " could not be read: " + skipped.fault;
}

std::optional<ReportFormat> report_format_named(std::string_view name) {
    constexpr std::pair<std::string_view, ReportFormat> kNames[] = {
        {"text", ReportFormat::text},   {"json", ReportFormat::json},
        {"csv", ReportFormat::csv},     {"junit", ReportFormat::junit},
        {"sarif", ReportFormat::sarif}, {"html", ReportFormat::html},
    };
    for (const auto& [text, format] : kNames) {
        // The match is exact: "JSON" or an empty name gives nullopt.
        if (text == name) return format;
    }
    return std::nullopt;
}

Json summary_json(const ReportTotals& totals) {
    // Made an object up front, so that a run without findings gives {} and not null.
    Json codes = Json::object();
    for (const auto& [code, count] : totals.codes) codes[code] = count;
    return Json{{"summary", true},       {"schema", kJsonSchema},
                {"files", totals.files}, {"well_formed", totals.well_formed},
                {"valid", totals.valid}, {"codes", std::move(codes)}};
}

std::unique_ptr<ReportWriter> make_json_writer(bool summary) {
    return std::make_unique<JsonWriter>(summary);
}

std::unique_ptr<ReportWriter> make_report_writer(const ReportSettings& settings) {
    switch (settings.format) {
        case ReportFormat::csv:
            return make_csv_writer();
        case ReportFormat::junit:
            return make_junit_writer();
        case ReportFormat::sarif:
            return make_sarif_writer();
        case ReportFormat::html:
            return make_html_writer(settings.language, settings.thumbnails);
        // Text has no writer of its own here; asking for it gives the JSON Lines writer.
        case ReportFormat::text:
        case ReportFormat::json:
            break;
    }
    return make_json_writer(settings.summary);
}

}  // namespace pelscan::cli
