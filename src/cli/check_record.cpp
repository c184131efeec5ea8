#include "cli/check_record.hpp"

#include "cli/base64.hpp"

#include <algorithm>
#include <optional>

namespace pelscan::cli {

namespace {

// The path as the JSON line holds it, so a record made here and one read back
// from the line are the same.
Json text_or_null(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

std::string text_of(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

bool CheckRecord::has_error() const {
    return std::any_of(findings.begin(), findings.end(),
                       [](const RecordFinding& f) { return f.severity == "error"; });
}

CheckRecord check_record(const std::string& path, const FileAssessment& assessment,
                         const std::vector<Finding>& shown) {
    const FormatIdentity& format = assessment.format;
    CheckRecord record{path,        format.name,   format.version,         format.puid,
                       format.mime, format.header, assessment.well_formed, assessment.valid,
                       {}};
    for (const Finding& finding : shown) {
        const FindingKind& kind = finding.kind();
        std::optional<std::int64_t> offset;
        if (finding.offset >= 0) offset = finding.offset;
        record.findings.push_back({std::string(kind.name),
                                   std::string(severity_name(kind.severity)), offset,
                                   std::string(kind.english)});
    }
    return record;
}

Json record_json(const CheckRecord& record) {
    Json object = file_object(record.file);
    Json list = Json::array();
    for (const RecordFinding& finding : record.findings) {
        list.push_back(Json{{"code", finding.code},
                            {"severity", finding.severity},
                            {"offset", finding.offset ? Json(*finding.offset) : Json(nullptr)},
                            {"message", finding.message}});
    }
    object["findings"] = std::move(list);
    object["format"] = Json{{"name", text_or_null(record.name)},
                            {"version", text_or_null(record.version)},
                            {"puid", text_or_null(record.puid)},
                            {"mime", text_or_null(record.mime)},
                            {"header", text_or_null(record.header)}};
    object["well_formed"] = record.well_formed;
    object["valid"] = record.valid;
    return object;
}

std::optional<CheckRecord> record_from_json(const Json& object) {
    if (!object.is_object() || !object.contains("file") || !object["file"].is_string() ||
        !object.contains("findings") || !object["findings"].is_array()) {
        return std::nullopt;
    }
    CheckRecord record;
    record.file = object["file"].get<std::string>();
    if (const auto raw = object.find("file_bytes"); raw != object.end() && raw->is_string()) {
        const std::optional<std::string> bytes = bytes_of_base64(raw->get<std::string>());
        if (!bytes) return std::nullopt;
        record.file = *bytes;
    }
    if (const auto format = object.find("format"); format != object.end() && format->is_object()) {
        record.name = text_of(*format, "name");
        record.version = text_of(*format, "version");
        record.puid = text_of(*format, "puid");
        record.mime = text_of(*format, "mime");
        record.header = text_of(*format, "header");
    }
    record.well_formed = object.value("well_formed", false);
    record.valid = object.value("valid", false);
    for (const Json& finding : object["findings"]) {
        if (!finding.is_object()) return std::nullopt;
        RecordFinding entry{text_of(finding, "code"), text_of(finding, "severity"), std::nullopt,
                            text_of(finding, "message")};
        if (const auto at = finding.find("offset");
            at != finding.end() && at->is_number_integer()) {
            entry.offset = at->get<std::int64_t>();
        }
        record.findings.push_back(std::move(entry));
    }
    return record;
}

void ReportTotals::add(const CheckRecord& record) {
    ++files;
    if (record.well_formed) ++well_formed;
    if (record.valid) ++valid;
    for (const RecordFinding& finding : record.findings) ++codes[finding.code];
}

}  // namespace pelscan::cli
