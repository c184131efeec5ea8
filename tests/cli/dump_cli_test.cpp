// pelscan-cli dump: the annotated rows as text and JSON, the range asked
// for, usage errors, and broken files shown to their last byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_fixture.hpp"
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

// Runs the dump command on BMP files built in memory and compares its output, errors and exit
// status with exact expected text or parsed JSON. Each test writes its bytes with file_with,
// starts the program with run and reads the ProgramResult. JSON rows are joined back into one hex
// string, which must equal what hex_of makes of the same bytes, so a lost, repeated or reordered
// byte shows. Digits are upper case, high half first (0xFC gives "FC"), because the strings are
// compared exactly.
std::string hex_of(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const std::uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

TEST_F(CliTest, DumpTextShowsEachRowWithWhatItHolds) {
    const std::string path = file_with(make_bmp(testing::clean_8bit()));
    // 0x30 is 48, inside the info header, so this row begins with the upper two bytes of biClrUsed
    // and the field is named although it starts at 46. Colour entry 2 takes bytes 62..65 and
    // crosses the row boundary, which is why both rows list it.
    const ProgramResult result = run({"dump", path, "--offset", "0x30"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "00000030  00 00 00 00 00 00 00 FF  00 00 01 FE 00 00 02 FD  ................\n"
              "          info header @14..53 (40 bytes)\n"
              "          biClrUsed @46 = 4\n"
              "          biClrImportant @50 = 0\n"
              "          colour table [0..2]\n"
              "00000040  01 00 03 FC 01 00 00 01  02 03 03 02 01 00        ..............\n"
              "          colour table [2..3]\n"
              "          pixels row 1 x 0..3\n"
              "          pixels row 0 x 0..3\n");
    // Without a range: the headers, the table and the first pixel rows, here the whole file.
    const std::string whole = run({"dump", path}).out;
    EXPECT_TRUE(whole.starts_with(
        "00000000  42 4D 4E 00 00 00 00 00  00 00 46 00 00 00 28 00  BMN.......F...(.\n"
        "          file header @0..13 (14 bytes)\n"
        "          bfType @0 = BM (Windows bitmap)\n"
        "          bfSize @2 = 78\n"))
        << whole;
    // Holds only because 0x30 is a multiple of 16: the dump from 0 then breaks its rows at the
    // same places.
    EXPECT_TRUE(whole.ends_with(result.out)) << whole;
}

TEST_F(CliTest, DumpJsonGivesOneObjectPerRow) {
    const Bytes bytes = make_bmp(testing::clean_8bit());
    const std::string path = file_with(bytes);
    // Rows are counted from the offset asked for, not from multiples of 16: 40 bytes from 10 give
    // rows at 10, 26 and 42, the last with 8 bytes.
    const ProgramResult result = run({"dump", "--json", path, "--offset", "10", "--length", "40"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<json> rows = json_lines(result.out);
    // Must stop the test on a wrong count, since rows[0] is read without a check further down.
    ASSERT_EQ(rows.size(), 3u);
    std::string hex;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["file"], path);
        EXPECT_EQ(rows[i]["schema"], 1);
        EXPECT_EQ(rows[i]["offset"], 10 + 16 * i);
        hex += rows[i]["bytes"].get<std::string>();
    }
    EXPECT_EQ(hex, hex_of(Bytes(bytes.begin() + 10, bytes.begin() + 50)));
    // JSON region ends are exclusive: the file header is 0 to 14 here, where the text dump writes
    // @0..13.
    EXPECT_EQ(rows[0]["annotations"][0], json::parse(R"({"kind": "region",
        "region": "file_header", "start": 0, "end": 14})"));
    EXPECT_EQ(rows[0]["annotations"][1], json::parse(R"({"kind": "field", "name": "bfOffBits",
        "offset": 10, "size": 4, "value": 70, "meaning": null})"));
    // The eight bytes from 70 are all pixels. The file stores the bottom row first, so row 1 comes
    // before row 0; first and last are both inclusive.
    const json pixels = json_lines(run({"dump", "--json", path, "--offset", "70"}).out).at(0);
    EXPECT_EQ(pixels["annotations"], json::parse(R"([
        {"kind": "pixels", "row": 1, "first": 0, "last": 3},
        {"kind": "pixels", "row": 0, "first": 0, "last": 3}])"))
        << pixels;
}

// A range past the end is cut there with a note; decimal and hex offsets agree.
TEST_F(CliTest, DumpRangeCutAtTheEnd) {
    const std::string path = file_with(make_bmp(testing::clean_8bit()));  // 78 bytes
    // 0x48 is 72, two bytes into the pixels at 70, so row 1 starts at x 2. Six bytes remain of the
    // 100 asked for.
    const ProgramResult cut = run({"dump", path, "--offset", "0x48", "--length", "100"});
    ASSERT_EQ(cut.status, 0) << cut.err;
    EXPECT_EQ(cut.out,
              "00000048  02 03 03 02 01 00                                 ......\n"
              "          pixels row 1 x 2..3\n"
              "          pixels row 0 x 0..3\n"
              "          note: the range is cut at the end of the file (78 bytes)\n");
    EXPECT_EQ(run({"dump", path, "--offset", "72", "--length", "100"}).out, cut.out);
    // A start beyond the end is not an error: the status stays 0 and the first JSON line carries
    // the note.
    const ProgramResult past = run({"dump", path, "--offset", "1000", "--json"});
    ASSERT_EQ(past.status, 0) << past.err;
    EXPECT_EQ(json_lines(past.out).at(0)["annotations"],
              json::parse(R"([{"kind": "range_cut", "file_size": 78}])"));
    // A length of zero is valid and prints nothing, not even a note.
    EXPECT_EQ(run({"dump", path, "--offset", "0", "--length", "0"}).out, "");
}

TEST_F(CliTest, DumpUsageErrors) {
    const std::string path = file_with(make_bmp(testing::clean_8bit()));
    const auto in_dump = [](const std::string& mistake) {
        return "pelscan-cli: dump: " + mistake + "\nSee 'pelscan-cli dump --help'.\n";
    };
    const std::string not_a_count = " is not a byte count (decimal or 0x hex, 0 or more)";
    // The twenty-digit offset exceeds the largest 64-bit value, 18446744073709551615, and gets the
    // same message as text that is no number. An option given twice is refused, so neither value
    // silently wins.
    const std::vector<std::pair<std::vector<std::string>, std::string>> calls = {
        {{"dump"}, in_dump("FILE is required")},
        {{"dump", path, "--offset", "-1"}, in_dump("--offset: \"-1\"" + not_a_count)},
        {{"dump", path, "--offset", "ten"}, in_dump("--offset: \"ten\"" + not_a_count)},
        {{"dump", path, "--length", "0x"}, in_dump("--length: \"0x\"" + not_a_count)},
        {{"dump", path, "--length", "12k"}, in_dump("--length: \"12k\"" + not_a_count)},
        {{"dump", path, "--length", "+5"}, in_dump("--length: \"+5\"" + not_a_count)},
        {{"dump", path, "--offset", "99999999999999999999"},
         in_dump("--offset: \"99999999999999999999\"" + not_a_count)},
        {{"dump", path, "--length"}, in_dump("--length needs a value")},
        {{"dump", path, "--offset", "1", "--offset", "2"},
         in_dump("--offset is given more than once")},
        {{"dump", path, path}, in_dump("unexpected argument \"" + path + "\"")},
    };
    for (const auto& [args, err] : calls) {
        const ProgramResult result = run(args);
        // Usage errors end with status 2 and leave standard output empty, so a script reading it
        // gets no partial dump.
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(result.out, "") << ::testing::PrintToString(args);
        EXPECT_EQ(result.err, err) << ::testing::PrintToString(args);
    }
    const ProgramResult help = run({"dump", "--help"});
    EXPECT_EQ(help.status, 0);
    // The space after "N" matters: the synopsis has "N]" there, so these texts can be found only
    // where the options are described.
    for (const std::string text : {"pelscan-cli dump FILE [--offset N] [--length N]", "--offset N ",
                                   "--length N ", "--json "}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text << "\n" << help.out;
    }
}

// The codes of OS/2 RLE24 are annotated as RLE8's are, with the pixels each
// row of the dump made; 64-bit pixels by their rows and columns, 8 bytes each.
TEST_F(CliTest, DumpAndLayoutOfRle24And64BitPixels) {
    struct Case {
        const char* what;
        Bytes bytes;
        // Where the pixels start, as command line text: 14 + 64 = 78 for the first case, 14 + 40 =
        // 54 for the second.
        const char* offset;
        std::string dump;
        std::string layout;
    };
    // In the RLE24 case the literal starts in the first dump row, which is credited with all three
    // of its pixels. Its last byte, 0C, falls in the second row with the padding byte and the end
    // code; that row makes no pixels and names the region instead. In the 64-bit case 16 bytes
    // hold two pixels, so x 2 stands alone in the second row. Channels are little-endian: 4096 is
    // 00 10.
    const Case cases[] = {
        {"RLE24: a run, a line's end, a literal of 3",
         testing::rle24_bmp(3, 2, {3, 1, 2, 3, 0, 0, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 1}),
         "78",
         "0000004E  03 01 02 03 00 00 00 03  04 05 06 07 08 09 0A 0B  ................\n"
         "          pixels row 1 x 0..2\n"
         "          pixels row 0 x 0..2\n"
         "0000005E  0C 00 00 01                                       ....\n"
         "          pixels @78..97 (20 bytes)\n",
         "size 98\n"
         "     start        end      bytes  region\n"
         "         0         14         14  file_header\n"
         "        14         78         64  info_header\n"
         "        78         98         20  pixels\n"},
        {"64 bits: 8 bytes a pixel",
         testing::rgba64_row_bmp({{0, 4096, 8192, 8192}, {1, 2, 3, 4}, {5, 6, 7, 8}}, 40), "54",
         "00000036  00 00 00 10 00 20 00 20  01 00 02 00 03 00 04 00  ..... . ........\n"
         "          pixels row 0 x 0..1\n"
         "00000046  05 00 06 00 07 00 08 00                           ........\n"
         "          pixels row 0 x 2\n",
         "size 78\n"
         "     start        end      bytes  region\n"
         "         0         14         14  file_header\n"
         "        14         54         40  info_header\n"
         "        54         78         24  pixels\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = file_with(c.bytes);
        const ProgramResult dump = run({"dump", path, "--offset", c.offset});
        ASSERT_EQ(dump.status, 0) << dump.err;
        EXPECT_EQ(dump.out, c.dump);
        // The layout's end column is exclusive (78 to 98 is 20 bytes), while the dump writes the
        // same region as @78..97.
        const ProgramResult layout = run({"layout", path});
        ASSERT_EQ(layout.status, 0) << layout.err;
        EXPECT_EQ(layout.out, c.layout);
    }
}

// Broken files: every byte there is shows, what is missing is named after the last one.
TEST_F(CliTest, DumpShowsBrokenFilesToTheirLastByte) {
    Bytes short_header = make_bmp(testing::clean_8bit());
    // Leaves the 14-byte file header and 16 bytes of the info header, so 30 to 54 is missing.
    short_header.resize(30);
    BmpFields overlap = testing::clean_8bit();
    // The table fills 54 to 70, so pixels said to start at 62 share its last two entries.
    overlap.off_bits = 62;
    BmpFields long_table = testing::clean_8bit();
    // From 54 to the end at 78 there is room for six entries, 0 to 5, so 6 to 999 are reported
    // missing.
    long_table.clr_used = 1000;
    BmpFields no_end = testing::rle8_picture();
    no_end.pixels.resize(11);  // the last code cut in two
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{}, ""},
        {Bytes{0x42}, R"({"kind": "missing", "region": "file_header", "start": 1, "end": 14})"},
        {short_header, R"({"kind": "missing", "region": "info_header", "start": 30, "end": 54})"},
        {make_bmp(overlap),
         R"({"kind": "overlap", "regions": ["colour_table", "pixels"], "start": 62, "end": 70})"},
        {make_bmp(long_table), R"({"kind": "missing_entries", "first": 6, "last": 999})"},
        {make_bmp(no_end), R"({"kind": "end_code_missing"})"},
    };
    for (const auto& [bytes, annotation] : cases) {
        SCOPED_TRACE(annotation);
        const std::string path = file_with(bytes);
        // 0x100000 is far more than any of these files holds, so the default range cannot end the
        // dump early.
        const ProgramResult result = run({"dump", "--json", path, "--length", "0x100000"});
        ASSERT_EQ(result.status, 0) << result.err;
        std::string hex;
        // The empty file expects no annotation and counts as found from the start. That also keeps
        // the loop below from parsing the empty string, which would throw: the || stops as soon as
        // found is true.
        bool found = annotation.empty();
        for (const json& row : json_lines(result.out)) {
            hex += row["bytes"].get<std::string>();
            for (const json& a : row["annotations"]) found = found || a == json::parse(annotation);
        }
        // Damage may add annotations but must not cost bytes: the joined rows equal the whole
        // file, and for the empty file both sides are empty.
        EXPECT_EQ(hex, hex_of(bytes));
        EXPECT_TRUE(found) << result.out;
    }
}

}  // namespace
}  // namespace pelscan
