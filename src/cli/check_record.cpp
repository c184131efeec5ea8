/*
 * Flattens the result of checking one file into a record, writes that record as a JSON object, and
 * rebuilds the record from such an object. Reading back goes through one LineReader shared by the
 * top level and the helpers for findings: it keeps the first fault met, lets later reads return
 * empty values, and is asked at the end whether the record may be handed out. Keys written and
 * keys read have to change together, since a missing required key refuses the whole line.
 */
#include "cli/check_record.hpp"

#include "cli/base64.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pelscan::cli {

namespace {

// The path as the JSON line holds it, so a record made here and one read back
// from the line are the same.
Json text_or_null(const std::string& text) {
    // An empty text is written as null, and text_or_nothing turns null back into an empty text, so
    // an unknown version comes back unchanged.
    return text.empty() ? Json(nullptr) : Json(text);
}

}  // namespace

bool CheckRecord::has_error() const {
    // Only findings kept in the record count: an error left out of `shown` does not make this
    // true, and with no findings it is false.
    return std::any_of(findings.begin(), findings.end(),
                       [](const RecordFinding& f) { return f.severity == "error"; });
}

CheckRecord check_record(const std::string& path, const FileAssessment& assessment,
                         const std::vector<Finding>& shown) {
    const FormatIdentity& format = assessment.format;
    // The values fill the fields in the order the struct declares them. The neighbouring fields
    // are strings, so swapping two of them there would still compile and put, say, the mime text
    // under puid.
    CheckRecord record{path,        format.name,   format.version,         format.puid,
                       format.mime, format.header, assessment.well_formed, assessment.valid,
                       {}};
    for (const Finding& finding : shown) {
        const FindingKind& kind = finding.kind();
        std::optional<std::int64_t> offset;
        // A negative offset means the finding has no place in the file; it ends as null in JSON,
        // while offset 0 is kept.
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
        // The offset key is written even when there is no offset, because finding_offset refuses a
        // finding that lacks it.
        list.push_back(Json{{"code", finding.code},
                            {"severity", finding.severity},
                            {"offset", finding.offset ? Json(*finding.offset) : Json(nullptr)},
                            {"message", finding.message}});
    }
    // Written also when the list is empty: record_from_json takes this key as the sign of a check
    // line.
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

namespace {

// Each key of a check line read with its type checked: the first fault found
// is named, so that a line never half-read stops a report.
class LineReader {
  public:
    const std::string& fault() const { return fault_; }
    bool failed() const { return !fault_.empty(); }

    // The key's JSON value; nothing, with the fault named, when it is missing
    // and required.
    const Json* key(const Json& object, const char* name, bool required, std::string_view where) {
        // The pointer returned leads into `object` itself, so it may be used only while that
        // object lives unchanged.
        const auto found = object.find(name);
        if (found != object.end()) return &*found;
        if (required) fail(where, name, "is missing");
        return nullptr;
    }

    std::string text(const Json& object, const char* name, std::string_view where) {
        const Json* value = key(object, name, true, where);
        if (value == nullptr) return {};
        if (!value->is_string()) {
            fail(where, name, "is " + type_of(*value) + ", not a string");
            return {};
        }
        return value->get<std::string>();
    }

    // A string, or null for nothing known.
    std::string text_or_nothing(const Json& object, const char* name, std::string_view where) {
        const Json* value = key(object, name, true, where);
        if (value == nullptr || value->is_null()) return {};
        if (!value->is_string()) {
            fail(where, name, "is " + type_of(*value) + ", not a string or null");
            return {};
        }
        return value->get<std::string>();
    }

    bool truth(const Json& object, const char* name) {
        const Json* value = key(object, name, true, {});
        if (value == nullptr) return false;
        if (!value->is_boolean()) {
            fail({}, name, "is " + type_of(*value) + ", not true or false");
            return false;
        }
        return value->get<bool>();
    }

    void fail(std::string_view where, std::string_view name, const std::string& why) {
        // The first fault stays and later ones are dropped. For example, where "finding 2", name
        // "code" and why "is missing" give: "code" of finding 2 is missing.
        if (failed()) return;
        fault_ = "\"" + std::string(name) + "\"";
        if (!where.empty()) fault_ += " of " + std::string(where);
        fault_ += " " + why;
    }

    static std::string type_of(const Json& value) {
        if (value.is_null()) return "null";
        if (value.is_boolean()) return "a boolean";
        if (value.is_number()) return "a number";
        if (value.is_string()) return "a string";
        if (value.is_array()) return "an array";
        return "an object";
    }

  private:
    std::string fault_;
};

std::optional<std::int64_t> finding_offset(LineReader& reader, const Json& finding,
                                           const std::string& where) {
    const Json* value = reader.key(finding, "offset", true, where);
    if (value == nullptr || value->is_null()) return std::nullopt;
    // A parsed 12 is held as unsigned and passes. -1, 1.5 and a number above INT64_MAX end as "is
    // not a byte offset", the last because it would not fit the signed field. The text "12" is
    // reported as a string.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() <= INT64_MAX) {
        return value->get<std::int64_t>();
    }
    reader.fail(where, "offset",
                value->is_number()
                    ? "is not a byte offset"
                    : "is " + LineReader::type_of(*value) + ", not a number or null");
    return std::nullopt;
}

void read_findings(LineReader& reader, const Json& object, std::vector<RecordFinding>& out) {
    const Json* findings = reader.key(object, "findings", true, {});
    if (findings != nullptr && !findings->is_array()) {
        reader.fail({}, "findings", "is " + LineReader::type_of(*findings) + ", not an array");
    }
    if (findings != nullptr && findings->is_array()) {
        for (std::size_t i = 0; i < findings->size() && !reader.failed(); ++i) {
            const Json& finding = (*findings)[i];
            const std::string where = "finding " + std::to_string(i + 1);
            if (!finding.is_object()) {
                reader.fail({}, where, "is " + LineReader::type_of(finding) + ", not an object");
                break;
            }
            // Braces evaluate from left to right, so with several bad keys code is named before
            // severity and severity before message. The offset is read last, below.
            RecordFinding entry{reader.text(finding, "code", where),
                                reader.text(finding, "severity", where), std::nullopt,
                                reader.text(finding, "message", where)};
            // has_error compares with the exact word "error", so any spelling outside these three
            // is refused rather than counted as no error.
            if (!reader.failed() && entry.severity != "error" && entry.severity != "warning" &&
                entry.severity != "info") {
                reader.fail(where, "severity", "is not error, warning or info");
            }
            entry.offset = finding_offset(reader, finding, where);
            out.push_back(std::move(entry));
        }
    }
}

}  // namespace

std::optional<CheckRecord> record_from_json(const Json& object, std::string& fault) {
    if (!object.is_object()) {
        fault = "not a JSON object";
        return std::nullopt;
    }
    // Tested before the other keys, so a line of another command gets this plain answer instead of
    // the name of some missing key.
    if (!object.contains("findings")) {
        fault = "not a line of check --json";
        return std::nullopt;
    }
    LineReader reader;
    CheckRecord record;
    record.file = reader.text(object, "file", {});
    if (const Json* schema = reader.key(object, "schema", false, {});
        schema != nullptr && *schema != kJsonSchema) {
        reader.fail({}, "schema", "is not " + std::to_string(kJsonSchema));
    }
    // When file_bytes is there, its decoded bytes replace the text read from "file", which is
    // still required. A value that is not a string gets the same fault as one that does not
    // decode.
    if (const Json* raw = reader.key(object, "file_bytes", false, {}); raw != nullptr) {
        const std::optional<std::string> bytes =
            raw->is_string() ? bytes_of_base64(raw->get<std::string>()) : std::nullopt;
        if (bytes) {
            record.file = *bytes;
        } else {
            reader.fail({}, "file_bytes", "is not base64");
        }
    }
    // A line without "format" leaves the five texts empty. When it is there, all five keys must be
    // present, though each may be null.
    if (const Json* format = reader.key(object, "format", false, {}); format != nullptr) {
        if (format->is_object()) {
            record.name = reader.text_or_nothing(*format, "name", "format");
            record.version = reader.text_or_nothing(*format, "version", "format");
            record.puid = reader.text_or_nothing(*format, "puid", "format");
            record.mime = reader.text_or_nothing(*format, "mime", "format");
            record.header = reader.text_or_nothing(*format, "header", "format");
        } else {
            reader.fail({}, "format", "is " + LineReader::type_of(*format) + ", not an object");
        }
    }
    record.well_formed = reader.truth(object, "well_formed");
    record.valid = reader.truth(object, "valid");
    read_findings(reader, object, record.findings);
    // One test covers all the reads above, since a fault stays once set. `fault` is written only
    // on refusal.
    if (reader.failed()) {
        fault = reader.fault();
        return std::nullopt;
    }
    return record;
}

void ReportTotals::add(const CheckRecord& record) {
    ++files;
    if (record.well_formed) ++well_formed;
    if (record.valid) ++valid;
    if (record.has_error()) ++with_error;
    // A code met for the first time starts from 0 in the map. A file with the same code twice adds
    // 2 here but at most 1 to with_error.
    for (const RecordFinding& finding : record.findings) ++codes[finding.code];
}

}  // namespace pelscan::cli
