// The characters each report form has to guard: the CSV cells a spreadsheet
// would take for formulas.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_fixture.hpp"
#include "cli/xml_text.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan::testing {
namespace {

using nlohmann::ordered_json;

constexpr int kSkipped = 3;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ReportLinesTest : public CliTest {
  protected:
    std::string clean, warned, broken;
    std::vector<std::string> lines;  // check --json of the three, one a line

    void SetUp() override {
        clean = file_with(make_bmp(clean_8bit()), "a.bmp");
        BmpFields size = clean_8bit();
        size.file_size = 1;
        warned = file_with(make_bmp(size), "b.bmp");
        BmpFields planes = clean_8bit();
        planes.planes = 2;
        broken = file_with(make_bmp(planes), "c.bmp");
        lines = lines_of(run({"check", "--json", clean, warned, broken}).out);
        ASSERT_EQ(lines.size(), 3u);
    }

    std::string saved(const std::string& text, const std::string& name = "saved.jsonl") {
        const std::string path = files.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The second line changed by `change`, between the other two.
    std::string with_second(const std::function<void(ordered_json&)>& change) {
        ordered_json second = ordered_json::parse(lines[1]);
        change(second);
        return lines[0] + "\n" + second.dump() + "\n" + lines[2] + "\n";
    }
};

// Cells a spreadsheet would read as formulas get a leading '; every other byte
// stays. Before, =HYPERLINK(...) in a name was a live formula in LibreOffice.
TEST_F(ReportLinesTest, CsvCellsThatLookLikeFormulasGetAQuote) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"=1+2", "'=1+2"},
        {"+1", "'+1"},
        {"-1", "'-1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"a=b", "a=b"},
        {"'x", "'x"},
        {" =x", " =x"},
        {"a,b", "\"a,b\""},
    };
    for (const auto& [name, cell] : cases) {
        ordered_json line = ordered_json::parse(lines[0]);
        line["file"] = name;
        line["format"]["version"] = name;
        const ProgramResult report = run({"report", "--format", "csv", saved(line.dump() + "\n")});
        EXPECT_EQ(report.status, 0) << name;
        EXPECT_EQ(report.out,
                  "file,format,puid,well_formed,valid,severity,code,offset,message\r\n" + cell +
                      "," + cell + ",fmt/116,true,true,,,,\r\n")
            << name;
    }
}

}  // namespace
}  // namespace pelscan::testing
