// pelscan-cli palette FILE --format F [-o OUT]: the colour table as painters'
// palette files, on standard output or through a replaced OUT.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_fixture.hpp"
#include "reports/palette_export.hpp"
#include "support/bmp_writer.hpp"
#include "texts/messages.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;
using testing::CliTest;
using testing::ProgramResult;

// A 4-bit picture with a three-entry table: pixels 1, 2, 2, and index 0 unused.
Bytes three_entry_picture() {
    BmpFields bmp;
    bmp.bits = 4;
    bmp.width = 3;
    bmp.height = 1;
    bmp.clr_used = 3;
    bmp.palette = {{0, 0, 0, 0}, {7, 128, 255, 5}, {99, 200, 10, 0}};  // blue, green, red, reserved
    bmp.pixels = {0x12, 0x20, 0, 0};
    return make_bmp(bmp);
}

const std::vector<ColourTableEntry> kThreeEntries = {
    {0, 0, 0, 0}, {255, 128, 7, 5}, {10, 200, 99, 0}};

Bytes bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST_F(CliTest, PaletteFormatsGoToStandardOutputOrOut) {
    const std::string input = file_with(three_entry_picture(), "three.bmp");
    struct Case {
        const char* format;
        Bytes expected;
    };
    const Case cases[] = {
        {"gpl", bytes_of(gimp_palette(kThreeEntries, "three.bmp"))},
        {"jasc", bytes_of(jasc_palette(kThreeEntries))},
        {"riff", riff_palette(kThreeEntries)},
        {"act", act_palette(kThreeEntries)},
        {"csv", bytes_of("index,red,green,blue,hex,count,share\r\n"
                         "0,0,0,0,#000000,0,0.00\r\n"
                         "1,255,128,7,#FF8007,1,33.33\r\n"
                         "2,10,200,99,#0AC863,2,66.67\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string out = files.file(std::string("out.") + c.format);
        ProgramResult result = run({"palette", input, "--format", c.format, "-o", out});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(testing::read_bytes(out), c.expected);
        if (!palette_format_is_text(*palette_format_named(c.format))) continue;
        // Text formats also print, options in any order, byte for byte.
        result = run({"palette", "--format", c.format, input});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(bytes_of(result.out), c.expected);
    }
    // The GIMP palette is named after the file, not its folder.
    EXPECT_EQ(run({"palette", input, "--format", "gpl"}).out.substr(0, 29),
              "GIMP Palette\nName: three.bmp\n");
}

TEST_F(CliTest, PaletteFileOfACoreHeaderTable) {
    BmpFields core;
    core.header_size = 12;
    core.os2_layout = true;
    core.bits = 1;
    core.width = 8;
    core.height = 1;
    core.palette = {{0, 0, 0, 0}, {64, 128, 255, 0}};
    core.pixels = {0x0F, 0, 0, 0};
    const ProgramResult result = run({"palette", file_with(make_bmp(core)), "--format", "csv"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "index,red,green,blue,hex,count,share\r\n"
              "0,0,0,0,#000000,4,50.00\r\n"
              "1,255,128,64,#FF8040,4,50.00\r\n");
}

// The export goes by the model's table, whatever the bit count: a 2-bit
// picture's four entries, and the table a 24-bit picture may carry (whose
// pixels use no entry). The 表示 listing has no title for either.
TEST_F(CliTest, PaletteFileOfTablesTheListingDoesNotShow) {
    BmpFields two_bit;
    two_bit.bits = 2;
    two_bit.width = 4;
    two_bit.height = 1;
    two_bit.palette = {{0, 0, 0, 0}, {1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    two_bit.pixels = {0b00011011, 0, 0, 0};  // indices 0, 1, 2, 3
    BmpFields rgb;
    rgb.bits = 24;
    rgb.width = 1;
    rgb.height = 2;
    rgb.clr_used = 2;
    rgb.palette = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    rgb.pixels = {1, 2, 3, 0, 4, 5, 6, 0};
    struct Case {
        const char* name;
        Bytes file;
        const char* csv;
    };
    const Case cases[] = {
        {"two.bmp", make_bmp(two_bit),
         "index,red,green,blue,hex,count,share\r\n"
         "0,0,0,0,#000000,1,25.00\r\n"
         "1,3,2,1,#030201,1,25.00\r\n"
         "2,6,5,4,#060504,1,25.00\r\n"
         "3,9,8,7,#090807,1,25.00\r\n"},
        {"rgb.bmp", make_bmp(rgb),
         "index,red,green,blue,hex,count,share\r\n"
         "0,30,20,10,#1E140A,0,0.00\r\n"
         "1,60,50,40,#3C3228,0,0.00\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = file_with(c.file, c.name);
        const ProgramResult result = run({"palette", input, "--format", "csv"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.csv);
        // The listing keeps its own reading.
        EXPECT_EQ(run({"palette", input}).out,
                  c.name == std::string("two.bmp") ? "エラー\n" : "パレットはありません｡\n");
    }
}

TEST_F(CliTest, PaletteExportRefusals) {
    const std::string input = file_with(three_entry_picture(), "three.bmp");
    const std::string out = files.file("out.pal");

    // No table to export: the listing's own text, status 1, nothing written.
    BmpFields rgb;
    rgb.bits = 24;
    rgb.width = 1;
    rgb.height = 1;
    rgb.pixels = {1, 2, 3, 0};
    ProgramResult result =
        run({"palette", file_with(make_bmp(rgb), "rgb.bmp"), "--format", "gpl", "-o", out});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "パレットはありません｡\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    Bytes cut = three_entry_picture();
    cut.resize(14 + 40 + 6);  // the table ends inside its second entry
    result = run({"palette", file_with(cut, "cut.bmp"), "--format", "act", "-o", out});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "パレットを読み取れません｡\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    // OUT may not be FILE; FILE stays as it was.
    const Bytes before = testing::read_bytes(input);
    result = run({"palette", input, "--format", "riff", "-o", input});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, std::string(messages::kCliOutIsInput) + "\n" + input + "\n");
    EXPECT_EQ(testing::read_bytes(input), before);

    result = run({"palette", files.file("missing.bmp"), "--format", "gpl"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "ファイルを読み込めません。\n" + files.file("missing.bmp") + "\n");
}

TEST_F(CliTest, BinaryPaletteFormatsNeedOut) {
    const std::string input = file_with(three_entry_picture(), "three.bmp");
    // Binary formats are never printed.
    for (const char* format : {"riff", "act"}) {
        const ProgramResult result = run({"palette", input, "--format", format});
        EXPECT_EQ(result.status, 2) << format;
        EXPECT_EQ(result.out, "") << format;
        EXPECT_EQ(result.err, std::string(messages::kCliBinaryPaletteNeedsOut) + "\n") << format;
    }
}

TEST_F(CliTest, PaletteExportReplacesAnExistingOut) {
    const std::string input = file_with(three_entry_picture(), "three.bmp");
    const std::string out = file_with(Bytes(5000, 'x'), "old.act");
    const ProgramResult result = run({"palette", input, "--format", "act", "-o", out});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(testing::read_bytes(out), act_palette(kThreeEntries));
}

}  // namespace
}  // namespace pelscan
