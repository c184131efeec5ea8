#include <string>

#include "bitmap/text/text_format.hpp"
#include "cli/report_writer.hpp"
#include "cli/xml_text.hpp"

namespace pelscan::cli {

namespace {

std::string place(const RecordFinding& finding) {
    return finding.offset ? "@" + decimal_text(*finding.offset) + " " : std::string();
}

// JUnit XML as CI systems read it: a test case a file, a failure an error
// finding; warnings and infos go to the case's standard output.
class JunitWriter : public ReportWriter {
  public:
    void begin(std::ostream& out) override {
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<testsuites name=\"pelscan check\">\n"
               "  <testsuite name=\"pelscan check\">\n";
    }

    std::string piece(const CheckRecord& record) const override {
        std::string failures;
        std::string notes;
        for (const RecordFinding& f : record.findings) {
            const std::string line = f.severity + " " + place(f) + f.code + ": " + f.message;
            if (f.severity == "error") {
                failures += "      <failure type=\"" + xml_text(f.code) + "\" message=\"" +
                            xml_text(f.message) + "\">" + xml_text(line) + "</failure>\n";
            } else {
                notes += line + "\n";
            }
        }
        std::string text =
            "    <testcase classname=\"pelscan.check\" name=\"" + xml_text(record.file) + "\"";
        if (failures.empty() && notes.empty()) return text + "/>\n";
        text += ">\n" + failures;
        if (!notes.empty()) {
            // Line breaks stay line breaks in an element.
            std::string out;
            for (std::size_t at = 0; at < notes.size();) {
                const std::size_t end = notes.find('\n', at);
                out += xml_text(notes.substr(at, end - at)) + "\n";
                at = end + 1;
            }
            text += "      <system-out>" + out + "</system-out>\n";
        }
        return text + "    </testcase>\n";
    }

    void end(const ReportTotals&, std::ostream& out) override {
        out << "  </testsuite>\n</testsuites>\n";
    }
};

}  // namespace

std::unique_ptr<ReportWriter> make_junit_writer() {
    return std::make_unique<JunitWriter>();
}

}  // namespace pelscan::cli
