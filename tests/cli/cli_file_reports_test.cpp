// pelscan-cli fields, layout and check: text, JSON Lines with the keys
// scripts rely on, exit statuses and the progress line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "cli/cli_fixture.hpp"
#include "cli/cli_run.hpp"
#include "cli/json_lines.hpp"
#include "support/bmp_writer.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan {
namespace {

using nlohmann::json;
using testing::BmpFields;
using testing::Bytes;
using testing::CliTest;
using testing::json_lines;
using testing::ProgramResult;

// Runs fields, layout and check on small pictures and compares text, JSON and exit statuses with
// values that follow from the header fields each test changes. Key sets are compared whole through
// this helper, so an added key fails a test just as a lost one does. The tests built on CliTest
// start the real program. The progress test calls cli::run_cli inside the test process instead,
// because there it can pass the flag that stands for a terminal.
std::set<std::string> keys(const json& object) {
    std::set<std::string> found;
    for (const auto& [key, value] : object.items()) found.insert(key);
    return found;
}

// Works on its own copy, so the caller's bytes stay whole. A size beyond the end would lengthen
// the file instead of cutting it.
Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TEST_F(CliTest, FieldsJsonHasTheFixedKeys) {
    const std::string whole = file_with(make_bmp(testing::clean_8bit()), "whole.bmp");
    // 30 bytes are the 14-byte file header and 16 bytes of the info header: biBitCount, at 28, is
    // the last whole field, and biCompression would start just where the file ends.
    const std::string short_file = file_with(cut(make_bmp(testing::clean_8bit()), 30), "cut.bmp");
    const ProgramResult result = run({"fields", "--json", whole});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<json> lines = json_lines(result.out);
    // Later lines index into this vector, so a wrong count has to stop the test here.
    ASSERT_EQ(lines.size(), 1u);
    const json& line = lines[0];
    EXPECT_EQ(keys(line), (std::set<std::string>{"file", "schema", "header", "fields", "format"}));
    EXPECT_EQ(line["file"], whole);
    EXPECT_EQ(line["schema"], 1);
    EXPECT_EQ(line["header"], "BITMAPINFOHEADER");
    EXPECT_EQ(line["format"], json::parse(R"({"name": "Windows Bitmap", "version": "Windows 3.x",
        "puid": "fmt/116", "mime": "image/bmp", "header": "BITMAPINFOHEADER"})"));
    for (const json& field : line["fields"]) {
        EXPECT_EQ(keys(field),
                  (std::set<std::string>{"name", "offset", "size", "raw", "value", "meaning"}));
    }
    // raw shows the bytes in file order, while value is the number or text they stand for. Index 0
    // opens the five file header fields; biBitCount is the fifth field after them, hence index 9.
    EXPECT_EQ(line["fields"][0], json::parse(R"({"name": "bfType", "offset": 0, "size": 2,
        "raw": "42 4D", "value": "BM", "meaning": "Windows bitmap"})"));
    EXPECT_EQ(line["fields"][9], json::parse(R"({"name": "biBitCount", "offset": 28, "size": 2,
        "raw": "08 00", "value": 8, "meaning": null})"));

    // The option may also follow the file name. A field past the end keeps its place, name and
    // offset in the list, with nulls for what could not be read.
    const json missing = json_lines(run({"fields", short_file, "--json"}).out).at(0);
    EXPECT_EQ(missing["fields"][10],
              json::parse(R"({"name": "biCompression", "offset": 30, "size": 4,
        "raw": null, "value": null, "meaning": null})"));
}

TEST_F(CliTest, FieldsTextShowsEveryFieldOnALine) {
    const ProgramResult result = run({"fields", file_with(testing::with_header_size(124))});
    ASSERT_EQ(result.status, 0) << result.err;
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the header's name.
    EXPECT_EQ(result.out.rfind("BITMAPV5HEADER\n", 0), 0u) << result.out;
    // The bytes 13 0B are 0x0B13 = 2835 pixels per metre, and 2835 x 0.0254 is 72.0 per inch.
    EXPECT_NE(
        result.out.find(
            "    38 4     biXPelsPerMeter                   13 0B 00 00  2835         72.0 dpi\n"),
        std::string::npos)
        << result.out;
    // The last field of this header, so the list runs through to its end.
    EXPECT_NE(result.out.find(" bV5Reserved "), std::string::npos);
    const ProgramResult cut_result =
        run({"fields", file_with(cut(make_bmp(testing::clean_8bit()), 30), "c.bmp")});
    EXPECT_NE(cut_result.out.find("biCompression                     (missing)    -            "
                                  "past the end of the file\n"),
              std::string::npos)
        << cut_result.out;
}

TEST_F(CliTest, LayoutJsonListsRegionsAndOverlaps) {
    BmpFields bmp = testing::clean_8bit();
    bmp.off_bits = 62;  // into the table
    const std::string path = file_with(make_bmp(bmp));
    const ProgramResult result = run({"layout", "--json", path});
    // Overlapping regions are reported but do not make layout fail.
    ASSERT_EQ(result.status, 0) << result.err;
    const json line = json_lines(result.out).at(0);
    EXPECT_EQ(keys(line), (std::set<std::string>{"file", "schema", "size", "regions", "overlaps"}));
    // 14 + 40 bytes of headers, 4 table entries of 4 bytes and 8 bytes of pixels make 78.
    EXPECT_EQ(line["size"], 78);
    // Ends are exclusive. The 8 pixel bytes are counted from the stated offset, 62 to 70, so the
    // bytes from 70 to 78, where the pixels were really put, turn into trailing ones.
    EXPECT_EQ(line["regions"], json::parse(R"([
        {"kind": "file_header", "start": 0, "end": 14},
        {"kind": "info_header", "start": 14, "end": 54},
        {"kind": "colour_table", "start": 54, "end": 70},
        {"kind": "pixels", "start": 62, "end": 70},
        {"kind": "trailing", "start": 70, "end": 78}])"));
    // The overlap is what the two ranges share: 54 to 70 and 62 to 70 give 62 to 70.
    EXPECT_EQ(line["overlaps"],
              json::parse(R"([{"kinds": ["colour_table", "pixels"], "start": 62, "end": 70}])"));

    const ProgramResult text = run({"layout", path});
    EXPECT_EQ(text.out,
              "size 78\n"
              "     start        end      bytes  region\n"
              "         0         14         14  file_header\n"
              "        14         54         40  info_header\n"
              "        54         70         16  colour_table\n"
              "        62         70          8  pixels\n"
              "        70         78          8  trailing\n"
              "overlaps\n"
              "        62         70          8  colour_table + pixels\n");
}

TEST_F(CliTest, CheckReportsEachFileAndExitsOneOnAnError) {
    const std::string clean = file_with(make_bmp(testing::clean_8bit()), "clean.bmp");
    BmpFields planes = testing::clean_8bit();
    planes.planes = 2;
    const std::string broken = file_with(make_bmp(planes), "planes.bmp");
    BmpFields size = testing::clean_8bit();
    size.file_size = 1;
    const std::string warned = file_with(make_bmp(size), "size.bmp");
    const std::string missing = files.file("missing.bmp");

    // Warnings alone leave the status at 0.
    ProgramResult result = run({"check", clean, warned});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "") << "no progress line off a terminal";
    EXPECT_EQ(result.out, clean + ": no findings\n" + warned + ": 0 errors, 1 warning, 0 info\n" +
                              "  warning       @2  bfSize differs from the size of the file. "
                              "[file-size-mismatch]\n");

    // A file that cannot be read does not end the run: it gets a line with the same keys as the
    // others.
    result = run({"check", "--json", clean, broken, missing});
    EXPECT_EQ(result.status, 1);
    const std::vector<json> lines = json_lines(result.out);
    ASSERT_EQ(lines.size(), 3u);
    for (const json& line : lines) {
        EXPECT_EQ(keys(line), (std::set<std::string>{"file", "schema", "findings", "format",
                                                     "well_formed", "valid"}));
        for (const json& finding : line["findings"]) {
            EXPECT_EQ(keys(finding),
                      (std::set<std::string>{"code", "severity", "offset", "message"}));
        }
    }
    EXPECT_EQ(lines[0]["file"], clean);
    // No findings is an empty array, not an absent key.
    EXPECT_EQ(lines[0]["findings"], json::array());
    EXPECT_EQ(lines[1]["findings"], json::parse(R"([{"code": "bad-planes", "severity": "error",
        "offset": 26, "message": "biPlanes is not 1."}])"));
    EXPECT_EQ(lines[2]["findings"], json::parse(R"([{"code": "cannot-read", "severity": "error",
        "offset": null, "message": "The file cannot be read."}])"));
    // A bad biPlanes still reads as a Windows 3.x file; the verdicts part.
    EXPECT_EQ(lines[0]["valid"], true);
    EXPECT_EQ(lines[1]["format"]["puid"], "fmt/116");
    EXPECT_EQ(lines[1]["well_formed"], false);
    EXPECT_EQ(lines[2]["format"]["name"], nullptr);
    EXPECT_EQ(lines[2]["valid"], false);

    // On its own, to show that an unreadable file is enough for status 1; in the run above the bad
    // planes would have caused it anyway.
    EXPECT_EQ(run({"check", missing}).status, 1);
    EXPECT_EQ(run({"check", warned, clean}).status, 0);
}

TEST_F(CliTest, CheckQuietPrintsOnlyFilesWithFindingsOfThatSeverityOrWorse) {
    const std::string clean = file_with(make_bmp(testing::clean_8bit()), "clean.bmp");
    BmpFields top_down = testing::clean_8bit();
    top_down.height = -2;  // info
    const std::string info = file_with(make_bmp(top_down), "info.bmp");
    // The same fields are changed further, so this file has the info finding as well as the
    // warning.
    top_down.file_size = 1;  // and a warning
    const std::string warned = file_with(make_bmp(top_down), "warned.bmp");

    struct Case {
        std::string level;
        std::vector<std::string> files;  // printed, in order
        // The level also filters the findings inside a printed file: warned has two, and at
        // "warning" only one is shown.
        std::size_t findings_of_warned;
    };
    const Case cases[] = {
        {"error", {}, 0},
        {"warning", {warned}, 1},
        {"info", {info, warned}, 2},
    };
    for (const Case& c : cases) {
        const ProgramResult result = run({"check", "-q", c.level, "--json", clean, info, warned});
        // Nothing here is an error, so the status is 0 even where nothing is printed.
        EXPECT_EQ(result.status, 0) << c.level;
        const std::vector<json> lines = json_lines(result.out);
        std::vector<std::string> printed;
        for (const json& line : lines) printed.push_back(line["file"]);
        EXPECT_EQ(printed, c.files) << c.level;
        // At "error" there are no lines, and back() needs at least one. Otherwise the last line is
        // that of warned, named last in the command.
        if (!lines.empty()) {
            EXPECT_EQ(lines.back()["findings"].size(), c.findings_of_warned) << c.level;
        }
    }
}

TEST(CheckProgress, FilesDoneOverTotalOnATerminal) {
    const testing::TempFolder folder;
    const std::string a = folder.file("a.bmp");
    const std::string b = folder.file("b.bmp");
    testing::write_bytes(a, make_bmp(testing::clean_8bit()));
    testing::write_bytes(b, make_bmp(testing::clean_8bit()));
    std::ostringstream out;
    std::ostringstream err;
    // The last argument says that the error stream is a terminal, which turns the progress line
    // on.
    EXPECT_EQ(cli::run_cli({"check", a, b}, out, err, true), 0);
    // Each report takes the place of the progress line, which comes back after it.
    EXPECT_EQ(err.str(), "\r1/2\r   \r\r2/2\n");
    EXPECT_EQ(out.str(), a + ": no findings\n" + b + ": no findings\n");
}

}  // namespace
}  // namespace pelscan
