#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/json_line.hpp"
#include "reports/file_assessment.hpp"

namespace pelscan::cli {

// One finding as a report shows it.
struct RecordFinding {
    std::string code;
    std::string severity;  // "error", "warning", "info"
    std::optional<std::int64_t> offset;
    std::string message;  // English
};

// One file's check as every report format reads it: what check --json prints
// and what report reads back, so both give the same bytes.
struct CheckRecord {
    std::string file;  // UTF-8: bytes that are not become U+FFFD, as in the JSON line
    // name, version, puid, mime, header; empty where nothing is known.
    std::string name, version, puid, mime, header;
    bool well_formed = false;
    bool valid = false;
    std::vector<RecordFinding> findings;

    bool has_error() const;
};

// The record of one file's check, with only the findings in `shown`.
CheckRecord check_record(const std::string& path, const FileAssessment& assessment,
                         const std::vector<Finding>& shown);

// The check --json line's object, and back. Every key is read with its type
// checked; for an object that is no check line (another command's line, a key
// missing or of another type) nothing, and `fault` says why
// ("\"valid\" is a number, not true or false").
Json record_json(const CheckRecord& record);
std::optional<CheckRecord> record_from_json(const Json& object, std::string& fault);

// The totals --summary and the HTML page give.
struct ReportTotals {
    std::int64_t files = 0;
    std::int64_t well_formed = 0;
    std::int64_t valid = 0;
    std::int64_t with_error = 0;                // files with an error finding shown
    std::int64_t unread_lines = 0;              // report: lines that could not be read, passed over
    std::int64_t unread_inputs = 0;             // report: inputs that could not be opened
    std::map<std::string, std::int64_t> codes;  // findings per code

    void add(const CheckRecord& record);
};

}  // namespace pelscan::cli
