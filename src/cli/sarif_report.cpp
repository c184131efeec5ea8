/*
 * Writes findings as one SARIF 2.1.0 log, streamed so that the results need not be held in memory.
 * begin() prints the log up to the open results array, put() adds pieces with commas between them,
 * and end() closes the array and the objects around it; the output is valid JSON only after all of
 * these. skip() prints nothing and collects notifications, which end() writes after the results.
 * The finding catalogue supplies rules and levels, and its order ties a result to its rule.
 */
#include <cctype>
#include <string>
#include <unordered_map>
#include <utility>

#include "cli/report_writer.hpp"
#include "reports/finding_catalogue.hpp"
#include "texts/version.hpp"

namespace pelscan::cli {

namespace {

std::string_view sarif_level(Severity severity) {
    switch (severity) {
        case Severity::error:
            return "error";
        case Severity::warning:
            return "warning";
        case Severity::info:
            // SARIF has no level called info, so it becomes "note".
            break;
    }
    return "note";
}

// "bad-planes" -> "BadPlanes": SARIF's rule names are in Pascal case.
std::string pascal_case(std::string_view code) {
    std::string name;
    bool upper = true;
    for (const char c : code) {
        if (c == '-') {
            upper = true;
            continue;
        }
        // toupper is defined only for unsigned char values and EOF, hence the cast.
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

// A URI reference for the path: every byte outside the unreserved characters
// and '/' percent-encoded; an absolute path as a file: URI.
std::string file_uri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = !path.empty() && path.front() == '/' ? "file://" : "";
    for (const char c : path) {
        // Unsigned, so that bytes from 0x80 up are valid for isalnum and split into table indexes
        // from 0 to 15: 0xE3 becomes "%E3".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri;
}

Json sarif_rules() {
    Json rules = Json::array();
    // The rules go out in catalogue order, which is also what rule_index_ counts in. Sorting or
    // filtering here alone would make ruleIndex point at the wrong rule.
    for (const FindingKind& kind : finding_catalogue()) {
        const std::string text(kind.english);
        rules.push_back(Json{
            {"id", kind.name},
            {"name", pascal_case(kind.name)},
            {"shortDescription", {{"text", text}}},
            {"fullDescription", {{"text", text}}},
            {"help", {{"text", text + " (" + std::string(kind.japanese) + ")"}}},
            {"defaultConfiguration", {{"level", sarif_level(kind.severity)}}},
        });
    }
    return rules;
}

class SarifWriter : public ReportWriter {
  public:
    SarifWriter() {
        const auto catalogue = finding_catalogue();
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            rule_index_.emplace(std::string(catalogue[i].name), i);
        }
    }

    // The log up to its results; the rules are every code the check has.
    void begin(std::ostream& out) override {
        const std::string version(kVersionText);
        Json driver{{"name", "pelscan"},
                    {"version", version},
                    {"semanticVersion", version},
                    {"rules", sarif_rules()}};
        Json head{{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                  {"version", "2.1.0"}};
        std::string text = head.dump();
        // Drops the closing brace, so that "runs" can follow as one more member of the same
        // object.
        text.pop_back();
        const std::string tool = Json{{"driver", std::move(driver)}}.dump(
            -1, ' ', false, Json::error_handler_t::replace);
        out << text << ",\"runs\":[{\"tool\":" << tool << ",\"results\":[\n";
    }

    // Changes no member, so several threads may call it at once. Commas between its own results
    // are set here; the comma between pieces is left to put(), which knows the order.
    std::string piece(const CheckRecord& record) const override {
        std::string text;
        for (const RecordFinding& f : record.findings) {
            Json location{{"artifactLocation", {{"uri", file_uri(record.file)}}}};
            if (f.offset) location["region"] = Json{{"byteOffset", *f.offset}};
            Json result{{"ruleId", f.code}};
            // A code that is not in the catalogue still gives a result, with neither ruleIndex nor
            // level.
            if (const auto rule = rule_index_.find(f.code); rule != rule_index_.end()) {
                result["ruleIndex"] = rule->second;
                result["level"] = sarif_level(finding_catalogue()[rule->second].severity);
            }
            result["message"] = Json{{"text", f.message}};
            result["locations"] = Json::array({Json{{"physicalLocation", std::move(location)}}});
            if (!text.empty()) text += ",\n";
            // The replace handler puts U+FFFD for bytes that are not valid UTF-8, where the
            // default would throw and end the report.
            text += result.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        return text;
    }

    void put(const std::string& piece, std::ostream& out) override {
        // A record without findings gives an empty piece; letting it through would put a stray
        // comma in the array.
        if (piece.empty()) return;
        if (any_) out << ",\n";
        out << piece;
        any_ = true;
    }

    // What report could not read is a notification of the run's invocation,
    // which then did not succeed: the results are not all there.
    void skip(const SkippedInput& skipped, std::ostream&) override {
        Json location{{"artifactLocation", {{"uri", file_uri(skipped.input)}}}};
        if (skipped.line > 0) location["region"] = Json{{"startLine", skipped.line}};
        notifications_.push_back(
            Json{{"level", "error"},
                 {"message", {{"text", skipped_text(skipped)}}},
                 {"locations", Json::array({Json{{"physicalLocation", std::move(location)}}})}});
    }

    void end(const ReportTotals&, std::ostream& out) override {
        out << "\n]";
        if (!notifications_.empty()) {
            // The notifications are moved out, so a writer serves one report. A run that skipped
            // nothing has no "invocations" at all.
            const Json invocations =
                Json::array({Json{{"executionSuccessful", false},
                                  {"toolExecutionNotifications", std::move(notifications_)}}});
            out << ",\"invocations\":"
                << invocations.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        out << "}]}\n";
    }

  private:
    Json notifications_ = Json::array();
    std::unordered_map<std::string, std::size_t> rule_index_;
    bool any_ = false;
};

}  // namespace

std::unique_ptr<ReportWriter> make_sarif_writer() {
    return std::make_unique<SarifWriter>();
}

}  // namespace pelscan::cli
