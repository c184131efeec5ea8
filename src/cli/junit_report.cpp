#include <optional>
#include <string>

#include "bitmap/text/text_format.hpp"
#include "cli/base64.hpp"
#include "cli/report_writer.hpp"
#include "cli/spill_file.hpp"
#include "cli/xml_text.hpp"

namespace pelscan::cli {

namespace {

std::string place(const RecordFinding& finding) {
    return finding.offset ? "@" + decimal_text(*finding.offset) + " " : std::string();
}

std::string finding_line(const RecordFinding& f) {
    return f.severity + " " + place(f) + f.code + ": " + f.message;
}

// Line breaks stay line breaks in an element.
std::string element_lines(const std::string& lines) {
    std::string out;
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = lines.find('\n', at);
        out += xml_text(lines.substr(at, end - at)) + "\n";
        at = end + 1;
    }
    return out;
}

// The counts every suite carries, as the xunit schema asks. time is 0: the
// report holds no timing, so that report gives the bytes check gives.
std::string counts(std::int64_t cases, std::int64_t failures) {
    return " tests=\"" + decimal_text(cases) + "\" failures=\"" + decimal_text(failures) +
           "\" errors=\"0\"";
}

// JUnit XML as CI systems read it: a test case a file, one failure for a file
// with errors (each error a line of its text); warnings and infos go to the
// case's standard output. A name XML cannot hold is shown with U+FFFD, its
// bytes in base64 in a file_bytes property just before its case. The suite's
// opening needs its counts, so the cases wait in a spill file for the end.
class JunitWriter : public ReportWriter {
  public:
    std::string piece(const CheckRecord& record) const override {
        std::string errors;
        std::string types;
        std::string messages;
        std::string notes;
        for (const RecordFinding& f : record.findings) {
            if (f.severity == "error") {
                errors += finding_line(f) + "\n";
                types += (types.empty() ? "" : " ") + f.code;
                messages += (messages.empty() ? "" : " ") + f.message;
            } else {
                notes += finding_line(f) + "\n";
            }
        }
        std::string text;
        if (!xml_keeps(record.file)) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(record.file.data());
            text += "    <properties><property name=\"file_bytes\" value=\"" +
                    base64_text(bytes, record.file.size()) + "\"/></properties>\n";
        }
        text += "    <testcase classname=\"pelscan.check\" name=\"" + xml_text(record.file) + "\"";
        if (errors.empty() && notes.empty()) return text + "/>\n";
        text += ">\n";
        if (!errors.empty()) {
            text += "      <failure type=\"" + xml_text(types) + "\" message=\"" +
                    xml_text(messages) + "\">" + element_lines(errors);
            text.pop_back();
            text += "</failure>\n";
        }
        if (!notes.empty()) text += "      <system-out>" + element_lines(notes) + "</system-out>\n";
        return text + "    </testcase>\n";
    }

    void put(const std::string& piece, std::ostream&) override {
        spill().write(piece);
        ++cases_;
    }

    // A line report could not read is a skipped case, named by its input and line.
    void skip(const SkippedInput& skipped, std::ostream&) override {
        const std::string name =
            skipped.line == 0 ? skipped.input : skipped.input + ":" + decimal_text(skipped.line);
        spill().write("    <testcase classname=\"pelscan.report\" name=\"" + xml_text(name) +
                      "\">\n      <skipped message=\"" + xml_text(skipped_text(skipped)) +
                      "\"/>\n    </testcase>\n");
        ++cases_;
        ++skipped_;
    }

    void end(const ReportTotals& totals, std::ostream& out) override {
        const std::string numbers = counts(cases_, totals.with_error);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<testsuites name=\"pelscan check\""
            << numbers
            << " time=\"0\">\n"
               "  <testsuite name=\"pelscan check\""
            << numbers << " skipped=\"" << decimal_text(skipped_) << "\" time=\"0\">\n";
        if (spill_) spill_->copy_to(out);
        out << "  </testsuite>\n</testsuites>\n";
    }

  private:
    SpillFile& spill() {
        if (!spill_) spill_.emplace();
        return *spill_;
    }

    std::optional<SpillFile> spill_;
    std::int64_t cases_ = 0;
    std::int64_t skipped_ = 0;
};

}  // namespace

std::unique_ptr<ReportWriter> make_junit_writer() {
    return std::make_unique<JunitWriter>();
}

}  // namespace pelscan::cli
