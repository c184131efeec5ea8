// report over saved lines it cannot all read: each such line is named and
// left out, the rest gives check --format's bytes, and the report is whole.
// Also the characters each form has to guard: XML's forbidden ones, and the
// CSV cells a spreadsheet would take for formulas.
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

std::string read_text(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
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

// Every key of a check line with a type or value it cannot have. Before report
// checked them, a boolean of another type stopped the report half-written.
TEST_F(ReportLinesTest, EveryWrongTypeIsOneLineLeftOut) {
    using Change = std::function<void(ordered_json&)>;
    const std::vector<std::pair<std::string, Change>> cases = {
        {"well_formed a number", [](auto& j) { j["well_formed"] = 1; }},
        {"well_formed a string", [](auto& j) { j["well_formed"] = "true"; }},
        {"well_formed null", [](auto& j) { j["well_formed"] = nullptr; }},
        {"well_formed an array", [](auto& j) { j["well_formed"] = ordered_json::array(); }},
        {"well_formed missing", [](auto& j) { j.erase("well_formed"); }},
        {"valid a number", [](auto& j) { j["valid"] = 0; }},
        {"valid a string", [](auto& j) { j["valid"] = "false"; }},
        {"valid null", [](auto& j) { j["valid"] = nullptr; }},
        {"valid an array", [](auto& j) { j["valid"] = ordered_json::array({true}); }},
        {"file a number", [](auto& j) { j["file"] = 3; }},
        {"file null", [](auto& j) { j["file"] = nullptr; }},
        {"file_bytes a number", [](auto& j) { j["file_bytes"] = 3; }},
        {"file_bytes not base64", [](auto& j) { j["file_bytes"] = "g2W=DWA"; }},
        {"schema another", [](auto& j) { j["schema"] = 2; }},
        {"schema a string", [](auto& j) { j["schema"] = "1"; }},
        {"findings an object", [](auto& j) { j["findings"] = ordered_json::object(); }},
        {"findings a string", [](auto& j) { j["findings"] = "none"; }},
        {"finding a number", [](auto& j) { j["findings"] = ordered_json::array({1}); }},
        {"code a number", [](auto& j) { j["findings"][0]["code"] = 7; }},
        {"code missing", [](auto& j) { j["findings"][0].erase("code"); }},
        {"severity unknown", [](auto& j) { j["findings"][0]["severity"] = "fatal"; }},
        {"severity null", [](auto& j) { j["findings"][0]["severity"] = nullptr; }},
        {"message an array", [](auto& j) { j["findings"][0]["message"] = ordered_json::array(); }},
        {"offset a string", [](auto& j) { j["findings"][0]["offset"] = "2"; }},
        {"offset negative", [](auto& j) { j["findings"][0]["offset"] = -2; }},
        {"offset a fraction", [](auto& j) { j["findings"][0]["offset"] = 2.5; }},
        {"offset missing", [](auto& j) { j["findings"][0].erase("offset"); }},
        {"format a string", [](auto& j) { j["format"] = "BMP"; }},
        {"format name a number", [](auto& j) { j["format"]["name"] = 3; }},
        {"format puid an array", [](auto& j) { j["format"]["puid"] = ordered_json::array(); }},
        {"summary a number",
         [](auto& j) {
             j = {{"summary", 1}};
         }},
        {"another command's line",
         [](auto& j) {
             j = {{"file", "x.bmp"}, {"values", {}}};
         }},
        {"an array",
         [](auto& j) {
             j = ordered_json::array({1, 2});
         }},
        {"a number", [](auto& j) { j = 12; }},
        {"null", [](auto& j) { j = nullptr; }},
    };
    const std::string input = saved(lines[0] + "\n" + lines[2] + "\n", "good.jsonl");
    for (const auto& [name, change] : cases) {
        const std::string path = saved(with_second(change));
        for (const std::string format : {"json", "csv"}) {
            const ProgramResult report = run({"report", "--format", format, path});
            EXPECT_EQ(report.status, kSkipped) << name;
            EXPECT_EQ(report.out, run({"check", "--format", format, clean, broken}).out)
                << name << " " << format;
            EXPECT_NE(report.err.find(path + ": line 2 skipped: "), std::string::npos)
                << name << "\n"
                << report.err;
            EXPECT_NE(report.err.find("1 line could not be read\n"), std::string::npos) << name;
            EXPECT_EQ(occurrences(report.err, "skipped: "), 1u) << name << "\n" << report.err;
        }
        // The forms with a place for it carry what was left out, and end whole.
        const ProgramResult junit = run({"report", "--format", "junit", path});
        EXPECT_EQ(junit.status, kSkipped) << name;
        EXPECT_NE(junit.out.find("skipped=\"1\""), std::string::npos) << name;
        EXPECT_NE(junit.out.find("name=\"" + path + ":2\""), std::string::npos) << name;
        EXPECT_TRUE(junit.out.ends_with("</testsuite>\n</testsuites>\n")) << name;
        const ProgramResult sarif = run({"report", "--format", "sarif", path});
        const auto log = nlohmann::json::parse(sarif.out);
        EXPECT_EQ(log["runs"][0]["results"].size(), 1u) << name;
        const auto& invocation = log["runs"][0]["invocations"][0];
        EXPECT_EQ(invocation["executionSuccessful"], false) << name;
        EXPECT_EQ(invocation["toolExecutionNotifications"][0]["locations"][0]["physicalLocation"]
                            ["region"]["startLine"],
                  2)
            << name;
        const ProgramResult html = run({"report", "--format", "html", "--lang", "en", path});
        EXPECT_NE(html.out.find("<th>lines that could not be read</th><td>1</td>"),
                  std::string::npos)
            << name;
        EXPECT_TRUE(html.out.ends_with("</html>\n")) << name;
    }
    EXPECT_EQ(run({"report", input}).status, 1);  // the error finding of c.bmp
}

// A line cut anywhere and run into the next (shards joined with cat): the cut
// piece is one line left out, the next line is read. Before, both were lost.
TEST_F(ReportLinesTest, ACutLineNeverSwallowsTheNext) {
    const std::string& cut_one = lines[1];
    for (const std::size_t keep :
         {std::size_t{1}, std::size_t{8}, std::size_t{9}, cut_one.size() / 2, cut_one.size() - 1}) {
        const std::string text = lines[0] + "\n" + cut_one.substr(0, keep) + lines[2] + "\n";
        const std::string path = saved(text);
        const ProgramResult report = run({"report", "--format", "json", path});
        EXPECT_EQ(report.status, kSkipped) << keep;
        EXPECT_EQ(report.out, run({"check", "--json", clean, broken}).out) << keep;
        EXPECT_EQ(report.err, "pelscan-cli: report: " + path +
                                  ": line 2 skipped: not a whole JSON object\n"
                                  "pelscan-cli: report: 1 line could not be read\n")
            << keep;
    }
    // Two whole lines with no line break between them are both read.
    const std::string joined = saved(lines[0] + lines[1] + "\n" + lines[2]);
    const ProgramResult both = run({"report", "--format", "json", joined});
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.out, run({"check", "--json", clean, warned, broken}).out);
    EXPECT_EQ(both.err, "");
    // A line cut short at the end of the input, and one that is not JSON at all.
    for (const std::string& tail :
         {lines[2].substr(0, 20), std::string("garbage\r"), std::string("{\"file\":\"x\"")}) {
        const ProgramResult report = run({"report", saved(lines[0] + "\n" + tail)});
        EXPECT_EQ(report.status, kSkipped) << tail;
        EXPECT_NE(report.err.find(": line 2 skipped: not a whole JSON object\n"), std::string::npos)
            << report.err;
    }
}

// With -o the report is written whole to OUT, replacing the old file through a
// temporary one beside it, however many lines are left out.
TEST_F(ReportLinesTest, OutIsWrittenWholeWhenLinesAreLeftOut) {
    const std::string path = saved(with_second([](auto& j) { j["valid"] = 1; }));
    const std::string folder = files.file("out");
    std::filesystem::create_directory(folder);
    const std::string out = folder + "/report.xml";
    std::ofstream(out) << "old";
    const ProgramResult report = run({"report", "--format", "junit", "-o", out, path});
    EXPECT_EQ(report.status, kSkipped);
    EXPECT_EQ(report.out, "");
    const std::string written = read_text(out);
    EXPECT_TRUE(written.ends_with("</testsuites>\n")) << written;
    EXPECT_NE(written.find("tests=\"3\" failures=\"1\""), std::string::npos) << written;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

// An input that cannot be opened is told in English with the window's Japanese,
// left out, and counted; the other inputs still make the report.
TEST_F(ReportLinesTest, AMissingInputIsNamedAndLeftOut) {
    const std::string good = saved(lines[0] + "\n");
    const std::string missing = files.file("missing.jsonl");
    const ProgramResult report = run({"report", "--format", "json", missing, good});
    EXPECT_EQ(report.status, kSkipped);
    EXPECT_EQ(report.out, lines[0] + "\n");
    EXPECT_EQ(report.err, "pelscan-cli: report: " + missing +
                              ": the file cannot be read: No such file or directory "
                              "(ファイルを読み込めません。)\n"
                              "pelscan-cli: report: 1 input could not be read\n");
    const ProgramResult junit = run({"report", "--format", "junit", missing, good});
    EXPECT_NE(junit.out.find("<skipped message=\"" + missing + " could not be read: "),
              std::string::npos)
        << junit.out;
}

// A file with several errors is one failure, its text a line an error; the
// counts on the suites are the cases and the failing files.
TEST_F(ReportLinesTest, JunitHasOneFailureAFailingFile) {
    BmpFields planes = clean_8bit();
    planes.planes = 2;
    Bytes cut = make_bmp(planes);
    cut.resize(cut.size() - 4);  // and pixel rows past the end
    const std::string both = file_with(cut, "two errors.bmp");
    const ProgramResult result = run({"check", "--format", "junit", clean, both, broken});
    EXPECT_EQ(occurrences(result.out, "<failure "), 2u) << result.out;
    EXPECT_NE(result.out.find("<testsuites name=\"pelscan check\" tests=\"3\" failures=\"2\" "
                              "errors=\"0\" time=\"0\">"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("<testsuite name=\"pelscan check\" tests=\"3\" failures=\"2\" "
                              "errors=\"0\" skipped=\"0\" time=\"0\">"),
              std::string::npos);
    const std::size_t failure = result.out.find("<failure type=\"bad-planes ");
    ASSERT_NE(failure, std::string::npos) << result.out;
    const std::string text =
        result.out.substr(failure, result.out.find("</failure>", failure) - failure);
    EXPECT_NE(text.find("\">error @26 bad-planes: biPlanes is not 1.\nerror pixels-past-end: "),
              std::string::npos)
        << text;
}

// Names with characters XML 1.0 cannot hold are shown with U+FFFD, their bytes
// kept in a file_bytes property before their case. Before, U+FFFE went into
// the XML as it was and no XML reader took the report.
TEST_F(ReportLinesTest, JunitNamesXmlCannotHoldKeepTheirBytes) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {"a\xEF\xBF\xBE.bmp", "Ye+/vi5ibXA="},  // U+FFFE
        {"a\xEF\xBF\xBF.bmp", "Ye+/vy5ibXA="},  // U+FFFF
        {"a\x01.bmp", "YQEuYm1w"},
        {"a\xFF.bmp", "Yf8uYm1w"},
    };
    for (const auto& [name, base64] : names) {
        ordered_json line = ordered_json::parse(lines[0]);
        line["file"] = "x";
        line["file_bytes"] = base64;
        const std::string path = saved(line.dump() + "\n");
        const ProgramResult report = run({"report", "--format", "junit", path});
        EXPECT_EQ(report.status, 0) << report.err;
        EXPECT_NE(
            report.out.find("    <properties><property name=\"file_bytes\" value=\"" + base64 +
                            "\"/></properties>\n"
                            "    <testcase classname=\"pelscan.check\" name=\"a\uFFFD.bmp\""),
            std::string::npos)
            << report.out;
    }
    // A name XML holds as it is has no property.
    EXPECT_EQ(run({"report", "--format", "junit", saved(lines[0] + "\n")}).out.find("<property"),
              std::string::npos);
}

TEST(XmlText, CharactersXmlForbidsBecomeTheReplacementCharacter) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\xEF\xBF\xBE", "\uFFFD"},              // U+FFFE
        {"\xEF\xBF\xBF", "\uFFFD"},              // U+FFFF
        {"\x01", "\uFFFD"},                      // a C0 control
        {"\x1F", "\uFFFD"},                      // the last C0 control
        {"\xFF", "\uFFFD"},                      // not UTF-8
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate's bytes: not UTF-8
        {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
        {"\xEF\xBF\xBD", "\uFFFD"},  // U+FFFD itself is kept
        {"\xEF\xBF\xBC", "\uFFFC"},  // U+FFFC is a character
        {"\xED\x9F\xBF", "\uD7FF"},  // the last character before the surrogates
        {"\xF0\x90\x80\x80", "\U00010000"},
        {"\x7F", "\x7F"},  // DEL is allowed in XML 1.0
        {"<&>\"'", "&lt;&amp;&gt;&quot;&#39;"},
    };
    for (const auto& [text, safe] : cases) {
        EXPECT_EQ(pelscan::cli::xml_text(text), safe) << text;
        const bool kept = safe == text || text.find_first_of("\t\n\r<&>\"'") != std::string::npos;
        EXPECT_EQ(pelscan::cli::xml_keeps(text), kept) << text;
    }
}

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
