// check --format and report: each form on a small tree, and report of the
// saved JSON lines giving the same bytes as check --format.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/base64.hpp"
#include "cli/cli_fixture.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan::testing {
namespace {

// Checks the check and report commands by comparing whole outputs as text. SetUp writes three
// pictures, one without findings, one with a warning and one with an error, and check() names them
// to the program in that fixed order, so rows and array indexes in the expectations follow it.
// Tests that exercise report first save the JSON lines of a check run to a file, then compare what
// report makes of them with what check prints directly. The file names carry commas, quotes and
// markup, so escaping is tested along with the content. Base64, which carries names that are not
// UTF-8, is also tested directly.
class CheckFormatsTest : public CliTest {
  protected:
    std::string clean, warned, broken;

    void SetUp() override {
        clean = file_with(make_bmp(clean_8bit()), "a.bmp");
        BmpFields size = clean_8bit();
        // A stated size of 1 contradicts the real length. That is only a warning: the file stays
        // well-formed but is not valid.
        size.file_size = 1;
        // The comma and quotes force quoting in CSV and entities in XML.
        warned = file_with(make_bmp(size), "b,\"quoted\".bmp");
        BmpFields planes = clean_8bit();
        // One plane is the only value accepted, so this is an error, and it alone makes the runs
        // over the three files exit with 1.
        planes.planes = 2;
        broken = file_with(make_bmp(planes), "c<&>.bmp");
    }

    // Results depend on the argument order here: row 0 is clean, then warned, then broken.
    ProgramResult check(const std::string& format, const std::string& jobs = "1") {
        return run({"check", "--format", format, "-j", jobs, clean, warned, broken});
    }
};

TEST_F(CheckFormatsTest, CsvIsOneQuotedRowAFinding) {
    const ProgramResult result = check("csv");
    EXPECT_EQ(result.status, 1);
    // The doubled quotes are CSV escaping. This path is only text to compare with; the file on
    // disk has single quotes.
    const std::string quoted = "\"" + files.file("b,\"\"quoted\"\".bmp") + "\"";
    // A file without findings still gets a row, its last four cells empty. The name with < & >
    // stays unquoted, since those characters mean nothing in CSV.
    EXPECT_EQ(result.out,
              "file,format,puid,well_formed,valid,severity,code,offset,message\r\n" + clean +
                  ",Windows 3.x,fmt/116,true,true,,,,\r\n" + quoted +
                  ",Windows 3.x,fmt/116,true,false,warning,file-size-mismatch,2,bfSize differs "
                  "from the size of the file.\r\n" +
                  broken +
                  ",Windows 3.x,fmt/116,false,false,error,bad-planes,26,biPlanes is not 1.\r\n");
}

TEST_F(CheckFormatsTest, JunitHasACaseAFileAndAFailureAnError) {
    const ProgramResult result = check("junit");
    const std::string escaped = files.file("c&lt;&amp;&gt;.bmp");
    const std::string quoted = files.file("b,&quot;quoted&quot;.bmp");
    // The warning goes to system-out and leaves its case passed, so failures is 1 for three files.
    // Times are the constant 0, which lets the whole text be compared.
    EXPECT_EQ(result.out,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuites name=\"pelscan check\" tests=\"3\" failures=\"1\" errors=\"0\" "
              "time=\"0\">\n"
              "  <testsuite name=\"pelscan check\" tests=\"3\" failures=\"1\" errors=\"0\" "
              "skipped=\"0\" time=\"0\">\n"
              "    <testcase classname=\"pelscan.check\" name=\"" +
                  clean +
                  "\"/>\n"
                  "    <testcase classname=\"pelscan.check\" name=\"" +
                  quoted +
                  "\">\n"
                  "      <system-out>warning @2 file-size-mismatch: bfSize differs from the size "
                  "of the file.\n</system-out>\n"
                  "    </testcase>\n"
                  "    <testcase classname=\"pelscan.check\" name=\"" +
                  escaped +
                  "\">\n"
                  "      <failure type=\"bad-planes\" message=\"biPlanes is not 1.\">error @26 "
                  "bad-planes: biPlanes is not 1.</failure>\n"
                  "    </testcase>\n"
                  "  </testsuite>\n"
                  "</testsuites>\n");
}

TEST_F(CheckFormatsTest, SarifNamesRulesAndByteOffsets) {
    const ProgramResult result = check("sarif");
    const nlohmann::json sarif = nlohmann::json::parse(result.out);
    EXPECT_EQ(sarif["version"], "2.1.0");
    const auto& run0 = sarif["runs"][0];
    // Only a non-empty version is asked for, so a new release does not break the test.
    EXPECT_FALSE(run0["tool"]["driver"]["version"].get<std::string>().empty());
    const auto& results = run0["results"];
    // The clean file adds no result, so index 0 is the warning and index 1 the error.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1]["ruleId"], "bad-planes");
    EXPECT_EQ(results[1]["level"], "error");
    EXPECT_EQ(results[0]["level"], "warning");
    const auto& location = results[1]["locations"][0]["physicalLocation"];
    EXPECT_EQ(location["region"]["byteOffset"], 26);
    // An absolute path is a file: URI with its special bytes percent-encoded.
    EXPECT_EQ(location["artifactLocation"]["uri"], "file://" + files.file("c%3C%26%3E.bmp"));
    // ruleIndex points into the driver's rules array; following it shows that the index and ruleId
    // agree.
    const auto& rule = run0["tool"]["driver"]["rules"][results[1]["ruleIndex"].get<int>()];
    EXPECT_EQ(rule["id"], "bad-planes");
}

TEST_F(CheckFormatsTest, EveryFormIsTheSameForAnyJobCountAndFromSavedLines) {
    const std::string saved = files.file("saved.jsonl");
    {
        // The inner block closes the stream, so the lines are on disk before report reads them.
        std::ofstream out(saved);
        out << check("json").out;
    }
    for (const std::string format : {"json", "csv", "junit", "sarif", "html"}) {
        const ProgramResult one = check(format, "1");
        // With two jobs files may finish in another order, yet the output must keep the order of
        // the arguments.
        EXPECT_EQ(check(format, "2").out, one.out) << format;
        std::vector<std::string> args = {"report", "--format", format, saved};
        // report needs this flag to give the same page as check, which is run without it.
        if (format == "html") args.push_back("--thumbnails");
        const ProgramResult report = run(args);
        EXPECT_EQ(report.out, one.out) << format;
        // report repeats the verdict in its exit status: 1 here, because the saved lines hold an
        // error.
        EXPECT_EQ(report.status, one.status) << format;
    }
}

TEST_F(CheckFormatsTest, SummaryEndsTheTextAndTheJsonLines) {
    const ProgramResult text = run({"check", "--summary", clean, broken});
    EXPECT_NE(text.out.find("total: 2 files, 1 well-formed, 1 valid\n  bad-planes: 1\n"),
              std::string::npos)
        << text.out;
    const ProgramResult json = run({"check", "--json", "--summary", clean, broken});
    // Takes the last line. The search starts at size - 2 to step over the final newline: for
    // "a\nb\n" it starts at 2, finds the newline at 1 and yields "b\n".
    const std::string last = json.out.substr(json.out.rfind('\n', json.out.size() - 2) + 1);
    EXPECT_EQ(nlohmann::json::parse(last),
              nlohmann::json::parse(R"({"summary": true, "schema": 1, "files": 2,
                  "well_formed": 1, "valid": 1, "codes": {"bad-planes": 1}})"));
    // A report of lines that end with a summary passes the summary over.
    const std::string saved = files.file("with-summary.jsonl");
    // The temporary stream is closed at the end of this statement, before the next run opens the
    // file.
    std::ofstream(saved) << json.out;
    EXPECT_EQ(run({"report", "--format", "json", saved}).out,
              run({"check", "--json", clean, broken}).out);
}

TEST_F(CheckFormatsTest, OutputToAFileAndBadInputs) {
    const std::string out = files.file("report.csv");
    EXPECT_EQ(run({"check", "--format", "csv", "-o", out, clean}).status, 0);
    std::stringstream written;
    written << std::ifstream(out).rdbuf();
    EXPECT_EQ(written.str(), run({"check", "--format", "csv", clean}).out);

    const std::string junk = files.file("junk.jsonl");
    // A number where the name should be text makes the line unusable: status 3, with the line
    // counted from 1 in the message.
    std::ofstream(junk) << "{\"file\": 3}\n";
    const ProgramResult refused = run({"report", junk});
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find("line 1"), std::string::npos);
    // The saved line is bad too, yet the status is 2 and not 3: the mistake in the options wins.
    EXPECT_EQ(run({"report", "--format", "text", junk}).status, 2);
    EXPECT_EQ(run({"check", "--format", "pdf", clean}).status, 2);
}

TEST(Base64, KnownVectorsAndRefusals) {
    // Four bytes: the first three fill a group of four characters, and the fourth leaves two
    // characters and two pads.
    const std::string bytes = "\x83\x65\x83\x58";
    EXPECT_EQ(pelscan::cli::base64_text(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size()),
              "g2WDWA==");
    EXPECT_EQ(pelscan::cli::bytes_of_base64("g2WDWA=="), bytes);
    EXPECT_EQ(pelscan::cli::bytes_of_base64("Zm9vYg=="), "foob");
    EXPECT_EQ(pelscan::cli::bytes_of_base64("Zm9vYmE="), "fooba");
    EXPECT_EQ(pelscan::cli::bytes_of_base64(""), "");
    // In turn: a length that is no multiple of 4, a pad inside a group, a character outside the
    // alphabet, and a pad in first place. The answer is nullopt, distinct from the empty string
    // that empty input gives.
    for (const char* bad : {"g2WDWA=", "g2=DWA==", "g2WD*A==", "=AAA"}) {
        EXPECT_EQ(pelscan::cli::bytes_of_base64(bad), std::nullopt) << bad;
    }
}

// A Shift-JIS name unpacked on a UTF-8 system: "file" shows U+FFFD, "file_bytes"
// holds the name's bytes, and report goes back to them.
TEST_F(CheckFormatsTest, NamesThatAreNotUtf8KeepTheirBytes) {
    const std::string name = file_with(make_bmp(clean_8bit()), "\x83\x65\x83\x58.bmp");
    const ProgramResult lines = run({"check", "--json", name, clean});
    std::istringstream in(lines.out);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    const auto odd = nlohmann::json::parse(first);
    // The name is 8 bytes long, four before ".bmp" and four for it, so this leaves the folder with
    // its separator.
    const std::string folder = name.substr(0, name.size() - 8);
    EXPECT_EQ(odd["file"], folder + "\uFFFDe\uFFFDX.bmp");
    EXPECT_EQ(pelscan::cli::bytes_of_base64(odd["file_bytes"].get<std::string>()), name);
    // The key appears only where "file" has lost something.
    EXPECT_FALSE(nlohmann::json::parse(second).contains("file_bytes"));

    const std::string saved = files.file("saved.jsonl");
    std::ofstream(saved) << lines.out;
    for (const std::string format : {"csv", "junit", "sarif"}) {
        EXPECT_EQ(run({"report", "--format", format, saved}).out,
                  run({"check", "--format", format, name, clean}).out)
            << format;
    }
    // Opening the stream again empties the file, so this is its only line. Its "file" is usable,
    // but bad "file_bytes" is refused and not passed over.
    std::ofstream(saved) << R"({"file": "x.bmp", "file_bytes": "g2W=DWA", "findings": []})" << '\n';
    EXPECT_EQ(run({"report", saved}).status, 3);
}

}  // namespace
}  // namespace pelscan::testing
