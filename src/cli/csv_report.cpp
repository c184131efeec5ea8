#include <string>
#include <string_view>

#include "bitmap/text/text_format.hpp"
#include "cli/report_writer.hpp"

namespace pelscan::cli {

namespace {

// A cell a spreadsheet would take for a formula (OWASP's CSV injection
// advice): one that begins with =, +, -, @, tab or CR gets a leading '.
bool looks_like_formula(const std::string& text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos;
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its
// quotes doubled; lines end with CR LF.
std::string csv_field(const std::string& cell) {
    std::string text = looks_like_formula(cell) ? "'" + cell : cell;
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string csv_row(std::initializer_list<std::string> fields) {
    std::string row;
    bool first = true;
    for (const std::string& field : fields) {
        if (!first) row += ',';
        first = false;
        row += csv_field(field);
    }
    return row + "\r\n";
}

std::string truth(bool value) {
    return value ? "true" : "false";
}

class CsvWriter : public ReportWriter {
  public:
    void begin(std::ostream& out) override {
        out << "file,format,puid,well_formed,valid,severity,code,offset,message\r\n";
    }

    std::string piece(const CheckRecord& record) const override {
        const std::string format = record.version.empty() ? record.name : record.version;
        const std::string head[] = {record.file, format, record.puid, truth(record.well_formed),
                                    truth(record.valid)};
        if (record.findings.empty()) {
            return csv_row({head[0], head[1], head[2], head[3], head[4], "", "", "", ""});
        }
        std::string rows;
        for (const RecordFinding& f : record.findings) {
            const std::string offset = f.offset ? decimal_text(*f.offset) : std::string();
            rows += csv_row({head[0], head[1], head[2], head[3], head[4], f.severity, f.code,
                             offset, f.message});
        }
        return rows;
    }
};

}  // namespace

std::unique_ptr<ReportWriter> make_csv_writer() {
    return std::make_unique<CsvWriter>();
}

}  // namespace pelscan::cli
