// Runs the real pelscan-cli on small BMP files made here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "cli/cli_fixture.hpp"
#include "controller/viewer_controller.hpp"
#include "support/bmp_writer.hpp"
#include "support/distinct_header.hpp"
#include "support/fake_viewer_view.hpp"
#include "support/temp_folder.hpp"
#include "texts/messages.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;
using testing::CliTest;
using testing::ProgramResult;
using testing::TempFolder;

// The default offset skips 54 bytes of headers and a colour table of 256 entries of 4 bytes;
// pictures with a smaller table need their own offset.
Bytes pixels_of(const Bytes& bmp, std::size_t offset = 54 + 1024) {
    return Bytes(bmp.begin() + static_cast<std::ptrdiff_t>(offset), bmp.end());
}

// What the window's controller leaves as the working file after `command` on `input`.
Bytes window_result(const std::string& input, const std::string& angle,
                    const std::function<void(ViewerController&)>& command, const char* name) {
    // The controller runs against a fake view, with a folder of its own for its working files. The
    // view's answer to the file question and its angle must be set before open_file and the
    // command ask for them. The result is read while the folder still exists, because it goes away
    // when this function returns.
    const TempFolder work;
    testing::FakeViewerView view;
    view.open_answers.push_back(input);
    view.angle = angle;
    ViewerController controller(view, work.path());
    controller.open_file();
    command(controller);
    // A message would mean that opening the file or the command itself was refused, and the bytes
    // read below would then prove nothing.
    EXPECT_TRUE(view.messages().empty());
    return testing::read_bytes(work.file(name));
}

TEST_F(CliTest, HeaderPrintsEveryFieldInReadingOrder) {
    const std::string path = file_with(make_bmp(testing::distinct_header_fields()));

    const ProgramResult result = run({"header", path});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // One line per field: name, tab, text. Comparing the whole output also catches a field that is
    // missing, doubled or out of order.
    std::string expected;
    for (const testing::FieldText& field : testing::kDistinctHeaderTexts) {
        expected += std::string(field.name) + "\t" + std::string(field.text) + "\n";
    }
    EXPECT_EQ(result.out, expected);
}

TEST_F(CliTest, PaletteListsTheColourTableWithLfLineBreaks) {
    // Palette entries are given as blue, green, red and a fourth byte, the order of the file; the
    // listing prints red first.
    BmpFields mono;
    mono.bits = 1;
    mono.width = 8;
    mono.height = 1;
    mono.palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    mono.pixels = {0xF0, 0, 0, 0};
    ProgramResult result = run({"palette", file_with(make_bmp(mono), "mono.bmp")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "モノクロ\n"
              "         R   G   B\n"
              "   0     0   0   0   0\n"
              "   1   255 255 255   0\n");

    // sample_palette: entry i is blue i, green 255 - i, red i / 2.
    std::string expected = "256色\n         R   G   B\n";
    // Entry 200, for example, must print as red 100, green 55, blue 200 and 0. The three colours
    // differ for most entries, so swapped channels show.
    for (int i = 0; i < 256; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%4d  %4d%4d%4d%4d\n", i, i / 2, 255 - i, i, 0);
        expected += line;
    }
    result = run({"palette", file_with(testing::make_8bit_bmp(4, 1, Bytes(4, 0)), "pal8.bmp")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, expected);

    BmpFields rgb;
    rgb.bits = 24;
    rgb.width = 1;
    rgb.height = 1;
    // Three bytes for the one pixel and one byte of padding.
    rgb.pixels = {1, 2, 3, 0};
    result = run({"palette", file_with(make_bmp(rgb), "rgb.bmp")});
    EXPECT_EQ(result.status, 0);
    // Having no colour table is an answer and not a failure: the text goes to standard output and
    // the status stays 0.
    EXPECT_EQ(result.out, "パレットはありません｡\n");
}

TEST_F(CliTest, FrequencyListsAll256CountsAndNoProgressOffATerminal) {
    const ProgramResult result =
        run({"frequency", file_with(testing::make_8bit_bmp(4, 1, {0, 0, 5, 255}))});
    std::string expected;
    for (int v = 0; v < 256; ++v) {
        // The picture's four pixels are 0, 0, 5 and 255, so the counts are 2, 1 and 1, and the
        // other 253 values must still be listed with 0.
        const int count = v == 0 ? 2 : (v == 5 || v == 255) ? 1 : 0;
        char line[32];
        std::snprintf(line, sizeof line, "%4d%8d\n", v, count);
        expected += line;
    }
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, expected);
    // The program's error output is captured here and is no terminal, so no progress text may
    // appear in it.
    EXPECT_EQ(result.err, "");
}

TEST_F(CliTest, GreyWritesTheGreyWorkingCopyToOut) {
    BmpFields fields;
    fields.bits = 1;
    fields.width = 8;
    fields.height = 1;
    fields.palette = {{0, 0, 255, 0}, {255, 255, 255, 9}};  // pure red, white
    fields.pixels = {0x0F, 0, 0, 0};
    const Bytes input = make_bmp(fields);
    const std::string out = files.file("grey.bmp");

    const ProgramResult result = run({"grey", file_with(input), out});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    Bytes expected = input;
    // Pure red becomes 76 in blue, green and red alike, which is about 0.3 of 255, and white stays
    // 255. The fourth byte of an entry is kept, which the 9 shows.
    const Bytes table = {76, 76, 76, 0, 255, 255, 255, 9};
    // Only the table right after the headers is replaced. The pixel bytes must stay as they were,
    // since a 1-bit picture turns grey through its colours alone.
    std::copy(table.begin(), table.end(), expected.begin() + bmp::kHeadersSize);
    EXPECT_EQ(testing::read_bytes(out), expected);

    // An 8-bit file: the same bytes the window's command leaves in PELSCAN.BMP.
    const std::string pal8 = file_with(testing::make_8bit_bmp(5, 3, Bytes(15, 7)), "pal8.bmp");
    // ASSERT, because after a failed run the file read below could still be the one from the first
    // part.
    ASSERT_EQ(run({"grey", pal8, out}).status, 0);
    EXPECT_EQ(testing::read_bytes(out),
              window_result(
                  pal8, "0", [](ViewerController& c) { c.convert_to_grey(); }, "PELSCAN.BMP"));
}

TEST_F(CliTest, RotateWritesTheTurnedPicture) {
    // The pixels are 1 to 64, each different and none 0, so a 0 in the result can only be a place
    // that no source pixel reached.
    Bytes source(64);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i + 1);
    const Bytes input = testing::make_8bit_bmp(8, 8, source);
    const std::string path = file_with(input);
    const std::string out = files.file("turned.bmp");
    // Reads the source by column and stored row, so s(0, 7) is source[56], which is 57.
    auto s = [&](int x, int y) { return source[static_cast<std::size_t>(y * 8 + x)]; };

    struct Case {
        std::string angle;
        std::function<std::uint8_t(int, int)> expected;  // D(x, y)
    };
    // At 90 degrees D(1, 0) = s(0, 7) = 57. Column 0 would need row 8, which does not exist, so it
    // stays 0. At -90 degrees row 0 is empty for the same reason, and D(0, 1) = s(7, 0) = 8. "90x"
    // is read as far as the number goes.
    const Case cases[] = {
        {"0", [&](int x, int y) { return s(x, y); }},
        {"abc", [&](int x, int y) { return s(x, y); }},  // no number: 0 degrees
        {"90", [&](int x, int y) { return x == 0 ? std::uint8_t{0} : s(y, 8 - x); }},
        {"-90", [&](int x, int y) { return y == 0 ? std::uint8_t{0} : s(8 - y, x); }},
        {"90x", [&](int x, int y) { return x == 0 ? std::uint8_t{0} : s(y, 8 - x); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + c.angle);
        const ProgramResult result = run({"rotate", path, c.angle, out});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
        const Bytes written = testing::read_bytes(out);
        // The size must match before the comparisons below, which walk both files by the input's
        // length.
        ASSERT_EQ(written.size(), input.size());
        // The headers and the colour table must come through unchanged: turning moves pixels and
        // does not alter the picture's size or colours.
        EXPECT_TRUE(
            std::equal(input.begin(), input.begin() + bmp::kHeadersSize + 1024, written.begin()));
        Bytes expected(64);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                expected[static_cast<std::size_t>(y * 8 + x)] = c.expected(x, y);
        }
        EXPECT_EQ(pixels_of(written), expected);
    }

    // Any other angle: the bytes the window's command leaves in PELSCANR.BMP.
    ASSERT_EQ(run({"rotate", path, "33.5", out}).status, 0);
    EXPECT_EQ(testing::read_bytes(out),
              window_result(
                  path, "33.5", [](ViewerController& c) { c.rotate(); }, "PELSCANR.BMP"));
}

// Covers pictures with the wrong number of colours, an unreadable input, an output path that is
// the input, and an output path whose folder does not exist.
TEST_F(CliTest, RefusalsExitWithOneAndCreateNoOut) {
    BmpFields rgb;
    rgb.bits = 24;
    rgb.width = 1;
    rgb.height = 1;
    rgb.pixels = {0, 0, 255, 0};
    const std::string rgb_path = file_with(make_bmp(rgb), "rgb.bmp");
    BmpFields four;
    four.bits = 4;
    four.width = 8;
    four.height = 1;
    four.palette = testing::sample_palette(16);
    four.pixels = {0x01, 0x23, 0x45, 0x67};
    const std::string four_path = file_with(make_bmp(four), "four.bmp");
    // Taken from the 24-bit picture with just the bit count changed: one 16-bit pixel takes 2
    // bytes, and the other 2 serve as padding.
    BmpFields sixteen = rgb;
    sixteen.bits = 16;
    const std::string sixteen_path = file_with(make_bmp(sixteen), "sixteen.bmp");
    const std::string missing = files.file("missing.bmp");
    const std::string out = files.file("out.bmp");
    const std::string out_in_missing_folder = files.file("no/such/folder/out.bmp");
    const std::string not_256 = std::string(messages::kNot256Colours) + "\n";

    struct Case {
        std::vector<std::string> args;
        std::string err;
        std::string out_path;
    };
    // out_path is the file that must not exist after the run. It is empty where the command takes
    // no OUT, and where OUT is the input itself, which has to survive.
    const Case cases[] = {
        {{"rotate", rgb_path, "90", out}, not_256, out},
        {{"rotate", four_path, "90", out}, not_256, out},
        {{"frequency", four_path}, not_256, ""},
        {{"grey", sixteen_path, out}, std::string(messages::kCannotGrey) + "\n", out},
        {{"grey", missing, out}, "ファイルを読み込めません。\n" + missing + "\n", out},
        {{"header", missing}, "ファイルを読み込めません。\n" + missing + "\n", ""},
        {{"rotate", four_path, "0", four_path},
         std::string(messages::kCliOutIsInput) + "\n" + four_path + "\n",
         ""},
        {{"grey", four_path, out_in_missing_folder},
         "ファイルに書き込めません。\n" + out_in_missing_folder + "\n",
         out_in_missing_folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const ProgramResult result = run(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        // The whole error text is compared: the message, then the path it concerns on a line of
        // its own where the cause is a file.
        EXPECT_EQ(result.err, c.err);
        if (!c.out_path.empty()) {
            EXPECT_FALSE(std::filesystem::exists(c.out_path));
        }
    }
    // The run that named its input as OUT, like the other runs on this file, must have left its
    // bytes alone.
    EXPECT_EQ(testing::read_bytes(four_path), make_bmp(four));
}

// The private working folder cannot be made: the run stops before the command
// and writes nothing.
TEST_F(CliTest, UnusableTemporaryFolderStopsTheRun) {
    const std::string path = file_with(testing::make_8bit_bmp(4, 1, Bytes(4, 0)));
    const std::string out = files.file("out.bmp");
    const std::string not_a_folder = files.file("not-a-folder");
    // TMPDIR is tried in two unusable forms: a plain file where a folder is expected, and a path
    // that does not exist.
    testing::write_bytes(not_a_folder, Bytes{1});
    for (const std::string& tmpdir : {not_a_folder, files.file("missing")}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"header", path}, {"grey", path, out}}) {
            SCOPED_TRACE(args[0] + " with TMPDIR " + tmpdir);
            // Started directly and not through the fixture's run, because this test has to choose
            // TMPDIR itself.
            const ProgramResult result =
                testing::run_program(PELSCAN_CLI_PATH, args, {{"TMPDIR", tmpdir}});
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
            // The message names the variable and not its value, so one expected text fits both
            // folders and both commands.
            EXPECT_EQ(result.err, "ファイルに書き込めません。\nTMPDIR\n");
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
}

// A command that prints fails when its output cannot be written; one that
// writes OUT does not need standard output.
TEST_F(CliTest, ClosedStandardOutput) {
    const std::string path = file_with(testing::make_8bit_bmp(4, 1, Bytes(4, 0)));
    for (const std::string command : {"header", "palette", "frequency"}) {
        SCOPED_TRACE(command);
        // Output::closed starts the program without a usable standard output, so what the command
        // prints cannot be delivered and the failure has to reach the exit status.
        const ProgramResult result = testing::run_program(
            PELSCAN_CLI_PATH, {command, path}, {{"TMPDIR", tmp.path()}}, testing::Output::closed);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "ファイルに書き込めません。\nstdout\n");
        // Even on this failing path the program must clear away whatever it made under TMPDIR.
        EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
    }
    const std::string out = files.file("grey.bmp");
    const ProgramResult grey = testing::run_program(
        PELSCAN_CLI_PATH, {"grey", path, out}, {{"TMPDIR", tmp.path()}}, testing::Output::closed);
    // grey puts its result in OUT and prints nothing, so the missing standard output does not
    // matter to it.
    EXPECT_EQ(grey.status, 0);
    EXPECT_EQ(grey.err, "");
    EXPECT_TRUE(std::filesystem::exists(out));
}

// Every subcommand's usage errors: a line naming the mistake and one naming
// the help that applies, on err, nothing else, no file written.
TEST_F(CliTest, UsageErrorsSayWhatIsWrong) {
    // This path appears in a call that is refused for its -o, and the last line of the test checks
    // that the file was not created.
    const std::string gpl = files.file("x.gpl");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Mistakes made before a subcommand is known point to the general help; the next helper is for
    // mistakes within a subcommand and points to that one's own help.
    const auto top = [](const std::string& mistake) {
        return "pelscan-cli: " + mistake + "\nSee 'pelscan-cli --help'.\n";
    };
    const auto in = [](const std::string& sub, const std::string& mistake) {
        return "pelscan-cli: " + sub + ": " + mistake + "\nSee 'pelscan-cli " + sub + " --help'.\n";
    };
    const std::string formats = " is not one of gpl, jasc, riff, act, csv";
    const std::string not_a_box = " is not WxH with sides from 1 to 1000000";
    // The test does not create a.bmp or the other operands: a usage mistake must be found from the
    // arguments alone, before a missing file could turn the answer into a file error. "0x180"
    // looks like a hex number but is read as width 0 and height 180, and is refused for the width.
    const std::vector<Case> calls = {
        {{}, top("no subcommand given")},
        {{"bogus"}, top("\"bogus\" is not a subcommand")},
        {{"-x"}, top("unknown option \"-x\"")},
        {{"HEADER", "a.bmp"}, top("\"HEADER\" is not a subcommand")},
        {{"--version", "x"}, top("\"x\" is not a subcommand")},
        {{"--help", "x"}, top("\"x\" is not a subcommand")},
        {{"--help", "header", "a.bmp"}, top("--help stands alone")},
        {{"--version", "header", "a.bmp"}, top("--version stands alone")},
        {{"header"}, in("header", "FILE is required")},
        {{"header", "a.bmp", "b.bmp"}, in("header", "unexpected argument \"b.bmp\"")},
        {{"palette"}, in("palette", "FILE is required")},
        {{"palette", "a.bmp", "--format", "png"}, in("palette", "--format: \"png\"" + formats)},
        {{"palette", "a.bmp", "--format"}, in("palette", "--format needs a value")},
        {{"palette", "a.bmp", "-o", gpl}, in("palette", "-o requires --format")},
        {{"palette", "a.bmp", "--format", "gpl", "--json"},
         in("palette", "--json excludes --format")},
        {{"frequency", "a.bmp", "b.bmp"}, in("frequency", "unexpected argument \"b.bmp\"")},
        {{"grey", "a.bmp"}, in("grey", "OUT is required")},
        {{"rotate", "a.bmp", "90"}, in("rotate", "takes FILE ANGLE OUT, not 2 operands")},
        {{"rotate", "a.bmp", "90", "b.bmp", "c.bmp"},
         in("rotate", "takes FILE ANGLE OUT, not 4 operands")},
        {{"render"}, in("render", "FILE is required")},
        {{"render", "a.bmp"}, in("render", "OUT is required")},
        {{"render", "a.bmp", "b.png", "c.png"}, in("render", "unexpected argument \"c.png\"")},
        {{"render", "a.bmp", "b.png", "--box"}, in("render", "--box needs a value")},
        {{"render", "a.bmp", "b.png", "--box", "240"}, in("render", "--box: \"240\"" + not_a_box)},
        {{"render", "a.bmp", "b.png", "--box", "0x180"},
         in("render", "--box: \"0x180\"" + not_a_box)},
        {{"render", "a.bmp", "b.png", "--box", "240x-1"},
         in("render", "--box: \"240x-1\"" + not_a_box)},
        {{"render", "a.bmp", "b.png", "--box", "240x180x3"},
         in("render", "--box: \"240x180x3\"" + not_a_box)},
        {{"render", "a.bmp", "b.png", "--box", "240x180", "--box", "10x10"},
         in("render", "--box is given more than once")},
        {{"check"}, in("check", "no FILE, --files-from or -r given")},
        {{"render", "a.bmp", "b.png", "--index"}, in("render", "--index needs a value")},
        {{"render", "a.bmp", "b.png", "--index", "-1"},
         in("render", "--index: \"-1\" is not a whole number from 0 to 2147483647")},
        {{"render", "a.bmp", "b.png", "--index", "1", "--index", "2"},
         in("render", "--index is given more than once")},
        {{"check", "-q"}, in("check", "-q needs a value")},
        {{"check", "-q", "loud", "a.bmp"},
         in("check", "-q: \"loud\" is not one of error, warning, info")},
        {{"check", "-q", "bogus", "a.bmp"},
         in("check", "-q: \"bogus\" is not one of error, warning, info")},
        {{"fields"}, in("fields", "FILE is required")},
        {{"fields", "a.bmp", "b.bmp"}, in("fields", "unexpected argument \"b.bmp\"")},
        {{"layout"}, in("layout", "FILE is required")},
        {{"layout", "--jsn", "a.bmp"}, in("layout", "unknown option \"--jsn\"")},
        {{"stats"}, in("stats", "FILE is required")},
        {{"stats", "a.bmp", "b.bmp"}, in("stats", "unexpected argument \"b.bmp\"")},
        {{"stats", "--csv", "a.bmp"}, in("stats", "unknown option \"--csv\"")},
    };
    for (const Case& c : calls) {
        const ProgramResult result = run(c.args);
        // Status 2 is kept for wrong calls and so differs from the 1 of a command that was
        // understood but failed.
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(c.args);
        EXPECT_EQ(result.out, "") << ::testing::PrintToString(c.args);
        EXPECT_EQ(result.err, c.err) << ::testing::PrintToString(c.args);
    }
    EXPECT_FALSE(std::filesystem::exists(gpl));
}

// SUBCOMMAND --help: that subcommand's lines of the usage and its options.
TEST_F(CliTest, EachSubcommandHasItsOwnHelp) {
    struct Case {
        std::string subcommand;
        std::vector<std::string> shown;
    };
    // Many of the texts end in a blank, so that "--json " matches the option as a whole word and
    // not the start of a longer one.
    const std::vector<Case> cases = {
        {"header", {"pelscan-cli header FILE ", "--json ", "-h, --help "}},
        {"palette",
         {"pelscan-cli palette FILE --format gpl|jasc|riff|act|csv [-o OUT]",
          "(riff and act need -o)", "--format FORMAT ", "-o OUT ", "--json "}},
        {"rotate", {"pelscan-cli rotate FILE ANGLE OUT "}},
        {"render",
         {"pelscan-cli render FILE OUT [--box WxH]", "(reduced into the box)", "--box WxH ",
          "--index N "}},
        {"check",
         {"pelscan-cli check [-q LEVEL] FILE...", "-q LEVEL ", "--json ",
          "one line of JSON per file"}},
        {"diff", {"pelscan-cli diff A B ", "print the comparison as one line of JSON"}},
        {"dump", {"pelscan-cli dump FILE ", "one line of JSON per row of sixteen bytes"}},
    };
    for (const Case& c : cases) {
        // The long and the short option must give the same help for each subcommand in the table.
        for (const std::string option : {"--help", "-h"}) {
            const ProgramResult result = run({c.subcommand, option});
            EXPECT_EQ(result.status, 0) << c.subcommand;
            EXPECT_EQ(result.err, "") << c.subcommand;
            // The help must open with the usage heading, with no message or blank line before it.
            EXPECT_TRUE(result.out.starts_with("Usage:\n")) << result.out;
            for (const std::string& text : c.shown) {
                EXPECT_NE(result.out.find(text), std::string::npos) << text << "\n" << result.out;
            }
            // Only this subcommand's lines: no other subcommand, no Japanese half.
            for (const std::string other : {"frequency", "grey", "layout", "stats"}) {
                EXPECT_EQ(result.out.find("pelscan-cli " + other), std::string::npos) << result.out;
            }
            // This heading belongs to the Japanese half of the general help, which a subcommand's
            // own help leaves out.
            EXPECT_EQ(result.out.find("使い方"), std::string::npos);
        }
    }
    // diff and dump read one file or one pair: their --json line says what a line holds.
    for (const std::string subcommand : {"diff", "dump"}) {
        // The phrase would be wrong for these two: diff prints one line for the pair, and dump one
        // line for each row of sixteen bytes.
        EXPECT_EQ(run({subcommand, "--help"}).out.find("per file"), std::string::npos)
            << subcommand;
    }
    // Options a subcommand does not take are not listed.
    EXPECT_EQ(run({"rotate", "--help"}).out.find("--json"), std::string::npos);
    EXPECT_EQ(run({"grey", "--help"}).out.find("--box"), std::string::npos);
}

TEST_F(CliTest, HelpAndVersion) {
    for (const std::string option : {"--help", "-h"}) {
        const ProgramResult result = run({option});
        EXPECT_EQ(result.status, 0);
        // The general help is the message text byte for byte and holds both languages, which the
        // two searches below confirm.
        EXPECT_EQ(result.out, messages::kCliUsage);
        EXPECT_NE(result.out.find("使い方"), std::string::npos);
        EXPECT_NE(result.out.find("Usage"), std::string::npos);
        EXPECT_EQ(result.err, "");
    }
    const ProgramResult version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version is written out here on purpose of comparison, so it has to be changed together
    // with the program's own.
    EXPECT_EQ(version.out, "pelscan 1.0.3\n");
}

TEST_F(CliTest, InputFileIsNeverWritten) {
    // Each subcommand is run on the same file, and its time stamp and bytes are checked after
    // every run, so a failure names the command at fault.
    const Bytes input = testing::make_8bit_bmp(8, 4, Bytes(32, 3));
    const std::string path = file_with(input);
    // An old time stamp, so that any rewrite would show.
    const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
    // Sets both the access and the modification time; if this failed, the check below would
    // compare against the wrong time.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old_times, 0), 0);

    const std::vector<std::vector<std::string>> calls = {
        {"header", path},
        {"palette", path},
        {"frequency", path},
        {"grey", path, files.file("g.bmp")},
        {"rotate", path, "45", files.file("r.bmp")},
    };
    for (const auto& args : calls) {
        EXPECT_EQ(run(args).status, 0) << args[0];
        // The word struct is needed because stat is also the name of the function called on the
        // next line.
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        // A rewrite with identical bytes would pass the comparison below but would move the
        // modification time away from the old stamp.
        EXPECT_EQ(after.st_mtim.tv_sec, 1000000000) << args[0];
        EXPECT_EQ(testing::read_bytes(path), input) << args[0];
    }
}

TEST_F(CliTest, AnExistingOutIsReplacedWhole) {
    const Bytes input = testing::make_8bit_bmp(4, 2, Bytes(8, 1));
    const std::string path = file_with(input);
    const std::string out = files.file("out.bmp");
    // The result has 54 + 1024 + 8 = 1086 bytes, so writing over the old file without cutting it
    // would leave 0xAB bytes behind it.
    testing::write_bytes(out, Bytes(5000, 0xAB));  // longer than the result

    ASSERT_EQ(run({"rotate", path, "0", out}).status, 0);
    // Turning by 0 degrees gives the input back byte for byte, which makes the input the expected
    // result.
    EXPECT_EQ(testing::read_bytes(out), input);
    // Only the input and OUT: no temporary file is left beside OUT.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(files.path())) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"in.bmp", "out.bmp"}));
}

}  // namespace
}  // namespace pelscan
