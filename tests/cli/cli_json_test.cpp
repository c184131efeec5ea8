// --json of the window's printing commands: the same values as the text, one
// parseable line per file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_fixture.hpp"
#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using nlohmann::json;
using testing::BmpFields;
using testing::Bytes;
using testing::CliTest;
using testing::ProgramResult;

// The one JSON object a run printed; the line must end with LF and be the only one.
json one_json_line(const ProgramResult& result) {
    // EXPECT lets the function go on after a failed run, so the parse below may also throw;
    // result.err then tells why the run failed.
    EXPECT_EQ(result.status, 0) << result.err;
    // The first LF must also be the last character, which rules out both a second line and a
    // missing line end. With empty output, size() - 1 wraps round to npos and this check holds;
    // json::parse then throws on the empty text.
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << result.out;
    return json::parse(result.out);
}

// The text output serves as the reference: each of its name and value pairs is looked up in the
// JSON of the same file, so the two forms cannot drift apart. The fixed values at the end guard
// against both being wrong together.
TEST_F(CliTest, HeaderJsonHoldsTheTextValuesAsNumbers) {
    BmpFields bmp;
    bmp.width = 4;
    bmp.height = -2;
    bmp.reserved2 = -1;
    bmp.clr_used = 256;
    bmp.palette = testing::sample_palette(256);
    bmp.pixels = Bytes(8, 1);
    const Bytes whole = make_bmp(bmp);
    // A file cut inside the information header: the fields it does not reach are null.
    const std::vector<std::string> paths = {
        file_with(whole, "whole.bmp"),
        file_with(Bytes(whole.begin(), whole.begin() + 30), "cut.bmp"),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const ProgramResult text = run({"header", path});
        const json line = one_json_line(run({"header", "--json", path}));
        EXPECT_EQ(line["file"], path);
        EXPECT_EQ(line["schema"], 1);
        // The count is 16 for the cut file too, since fields it does not reach stay in the object
        // as null.
        ASSERT_EQ(line["values"].size(), 16u);
        std::istringstream lines(text.out);
        std::string name;
        std::string value;
        // Each text line is name, tab, value. The first getline reads up to the tab and the second
        // takes the rest of the line, which may be empty.
        while (std::getline(lines, name, '\t') && std::getline(lines, value)) {
            const json& field = line["values"].at(name);
            // An empty value in the text is how a field beyond the end of the file appears there.
            if (value.empty()) {
                EXPECT_TRUE(field.is_null()) << name;
            } else if (name == "bfType") {
                EXPECT_EQ(field, value);
            } else {
                // Asserted first because get would throw on a string or null. A floating-point
                // number such as 4.0 is refused as well.
                ASSERT_TRUE(field.is_number_integer()) << name;
                EXPECT_EQ(std::to_string(field.get<std::int64_t>()), value) << name;
            }
        }
    }
    const json whole_line = one_json_line(run({"header", "--json", paths[0]}));
    EXPECT_EQ(whole_line["values"]["biHeight"], -2);
    EXPECT_EQ(whole_line["values"]["bfReserved2"], -1);
    // biClrUsed starts at byte 46, well past the cut at 30.
    EXPECT_TRUE(
        one_json_line(run({"header", paths[1], "--json"}))["values"]["biClrUsed"].is_null());
}

TEST_F(CliTest, PaletteJsonListsEntriesOrTheListingsExplanation) {
    BmpFields four;
    four.bits = 4;
    four.width = 2;
    four.height = 1;
    // Fewer colours than 4 bits allow: only the 3 stored entries are listed, while the title still
    // says 16.
    four.clr_used = 3;
    four.palette = testing::sample_palette(3);
    // Two 4-bit pixels fill one byte, 0x12; three zero bytes pad the row to a multiple of four.
    four.pixels = {0x12, 0, 0, 0};
    const json listed = one_json_line(run({"palette", "--json", file_with(make_bmp(four))}));
    EXPECT_EQ(listed["title"], "16色");
    EXPECT_TRUE(listed["message"].is_null());
    // sample_palette: entry i is blue i, green 255 - i, red i / 2.
    EXPECT_EQ(listed["entries"], json::parse(R"([
        {"index": 0, "red": 0, "green": 255, "blue": 0, "reserved": 0},
        {"index": 1, "red": 0, "green": 254, "blue": 1, "reserved": 0},
        {"index": 2, "red": 1, "green": 253, "blue": 2, "reserved": 0}])"));

    BmpFields rgb;
    rgb.bits = 24;
    rgb.width = 1;
    rgb.height = 1;
    rgb.pixels = {1, 2, 3, 0};
    const std::string rgb_path = file_with(make_bmp(rgb), "rgb.bmp");
    const json none = one_json_line(run({"palette", "--json", rgb_path}));
    EXPECT_TRUE(none["title"].is_null());
    // The JSON message is the sentence the text form prints, without its line end.
    EXPECT_EQ(none["message"].get<std::string>() + "\n", run({"palette", rgb_path}).out);
    EXPECT_EQ(none["entries"], json::array());
}

// The ten pixels give 3 + 3 + 3 + 1 = 10, so the padding of the 5-byte rows must not be counted.
// Indices that do not occur are still listed, as zeros.
TEST_F(CliTest, FrequencyJsonCountsEveryIndex) {
    const json line = one_json_line(run({"frequency", "--json",
                                         file_with(testing::make_8bit_bmp(5, 2,
                                                                          {0, 0, 5, 255, 5,  //
                                                                           5, 9, 9, 9, 0}))}));
    std::vector<std::int64_t> expected(256, 0);
    expected[0] = 3;
    expected[5] = 3;
    expected[9] = 3;
    expected[255] = 1;
    EXPECT_EQ(line["counts"], json(expected));
}

// The bytes FF and FE never occur in UTF-8, and JSON text must be UTF-8. The reported name
// therefore differs from the real path, so the test looks for its parts instead of comparing it
// with path.
TEST_F(CliTest, JsonLinesStayValidForFileNamesThatAreNotUtf8) {
    const std::string path =
        file_with(testing::make_8bit_bmp(4, 1, Bytes(4, 0)), "\xff\xfe-\xe6\x97\xa5.bmp");
    const json line = one_json_line(run({"header", "--json", path}));
    const std::string name = line["file"];
    EXPECT_NE(name.find("\xef\xbf\xbd"), std::string::npos) << "U+FFFD for the stray bytes";
    EXPECT_NE(name.find("-\xe6\x97\xa5.bmp"), std::string::npos) << "valid UTF-8 kept";
}

// A 24-bit image has no indices to count. The refusal goes to standard error alone, so a script
// reading standard output never has to parse it.
TEST_F(CliTest, JsonRefusalsPrintNothingOnStandardOutput) {
    BmpFields rgb;
    rgb.bits = 24;
    rgb.width = 1;
    rgb.height = 1;
    rgb.pixels = {1, 2, 3, 0};
    const ProgramResult result = run({"frequency", "--json", file_with(make_bmp(rgb))});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err, "");
}

}  // namespace
}  // namespace pelscan
