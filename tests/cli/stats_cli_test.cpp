// pelscan-cli stats FILE [--json]: how a picture uses its indices or colours.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_fixture.hpp"
#include "support/alpha_bmp.hpp"
#include "support/bmp_writer.hpp"
#include "texts/messages.hpp"

namespace pelscan {
namespace {

using nlohmann::json;
using testing::BmpFields;
using testing::Bytes;
using testing::CliTest;
using testing::ProgramResult;

// 6 x 2, 4 bits, a five-entry table: entry 2 unused, index 7 past the table twice.
Bytes indexed_picture() {
    // The high half of a byte is the left pixel and the bottom row is stored first, so 0x17 0x70
    // 0x11 gives indices 1 7 7 0 1 1 and 0x33 0x44 0x10 gives 3 3 4 4 1 0 above it. The padding is
    // 0xFF so that reading it as pixels would raise the count of index 15, which the test expects
    // to be zero.
    BmpFields bmp;
    bmp.bits = 4;
    bmp.width = 6;
    bmp.height = 2;
    bmp.clr_used = 5;
    bmp.palette = testing::sample_palette(5);
    // Padding (the fourth byte of each row) is never a pixel.
    bmp.pixels = {0x17, 0x70, 0x11, 0xFF, 0x33, 0x44, 0x10, 0xFF};
    // No using-declaration names make_bmp: it is found through the namespace of its argument's
    // type.
    return make_bmp(bmp);
}

// 3 x 2, 24 bits: red three times, blue twice, white once.
Bytes direct_picture() {
    // A row is 3 x 3 = 9 bytes padded to 12. The bottom row comes first: red, red, blue, then red,
    // white, blue. The padding 0xEE makes a grey that no pixel has, so counting it would add a
    // colour. The test that cuts the file short relies on this order and on the top row's padding
    // being the last bytes.
    BmpFields bmp;
    bmp.bits = 24;
    bmp.width = 3;
    bmp.height = 2;
    bmp.pixels = {0, 0, 255, 0,   0,   255, 255, 0, 0, 0xEE, 0xEE, 0xEE,  // blue, green, red
                  0, 0, 255, 255, 255, 255, 255, 0, 0, 0xEE, 0xEE, 0xEE};
    return make_bmp(bmp);
}

// Both forms of output are compared whole, so a change of wording, spacing or JSON key order fails
// here.
TEST_F(CliTest, StatsOfAnIndexedPicture) {
    const std::string path = file_with(indexed_picture());
    ProgramResult result = run({"stats", path});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::string counts;
    // The entries not listed are zero. The counts add up to the 12 pixels; index 1, for example,
    // occurs three times in the bottom row and once in the top one.
    const int expected[16] = {2, 4, 0, 2, 2, 0, 0, 2};
    for (int i = 0; i < 16; ++i) {
        char line[32];
        // Every index that 4 bits can hold gets a line, even those past the table. A line here
        // takes 4 + 8 characters and a newline, well within the buffer.
        std::snprintf(line, sizeof line, "%4d%8d\n", i, expected[i]);
        counts += line;
    }
    // The two pixels of index 7 count as out of range, yet they stay in the list under their own
    // number. In the line of unused numbers the 2 is the entry's number, not a count; 5 to 15 are
    // not named there because the table ends at entry 4.
    EXPECT_EQ(result.out,
              "種類\tパレット (4 ビット)\n"
              "画素数\t12\n"
              "未定義の画素\t0\n"
              "範囲外の画素\t2\n"
              "使われていない番号\t2\n"
              "番号ごとの画素数\n" +
                  counts);

    // The option stands before the path here and after it in the direct colour test, so both
    // orders are covered.
    result = run({"stats", "--json", path});
    EXPECT_EQ(result.status, 0) << result.err;
    // dump() puts the path in quotes and escapes it, so the comparison holds whatever characters
    // the path contains.
    EXPECT_EQ(result.out, "{\"file\":" + json(path).dump() +
                              ",\"schema\":1,\"kind\":\"indexed\","
                              "\"counts\":[2,4,0,2,2,0,0,2,0,0,0,0,0,0,0,0],"
                              "\"undefined\":0,\"out_of_range\":2,\"unused\":[2]}\n");
}

TEST_F(CliTest, StatsOfADirectColourPicture) {
    const std::string path = file_with(direct_picture());
    ProgramResult result = run({"stats", path});
    EXPECT_EQ(result.status, 0) << result.err;
    // Colours are listed from the most used down. White counts in every channel, so the means over
    // six pixels are 4 x 255 / 6 = 170 for red, 255 / 6 = 42.5 for green and 3 x 255 / 6 = 127.5
    // for blue.
    EXPECT_EQ(result.out,
              "種類\tダイレクトカラー (24 ビット)\n"
              "画素数\t6\n"
              "未定義の画素\t0\n"
              "色数\t3\n"
              "よく使われている色\n"
              "#FF0000\t3\n"
              "#0000FF\t2\n"
              "#FFFFFF\t1\n"
              "チャンネル\t最小\t最大\t平均\n"
              "赤\t0\t255\t170.00\n"
              "緑\t0\t255\t42.50\n"
              "青\t0\t255\t127.50\n");

    result = run({"stats", path, "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The line is parsed rather than compared as text, so key order does not matter here.
    const json line = json::parse(result.out);
    EXPECT_EQ(line["kind"], "direct");
    EXPECT_EQ(line["undefined"], 0);
    EXPECT_EQ(line["distinct"], 3);
    EXPECT_EQ(line["top"], json::parse(R"([{"colour":"#FF0000","count":3},
                                           {"colour":"#0000FF","count":2},
                                           {"colour":"#FFFFFF","count":1}])"));
    EXPECT_EQ(line["channels"], json::parse(R"({"red":{"min":0,"max":255,"mean":170.0},
                                                "green":{"min":0,"max":255,"mean":42.5},
                                                "blue":{"min":0,"max":255,"mean":127.5}})"));
    // Counts per index belong to the indexed kind only.
    EXPECT_FALSE(line.contains("counts"));
}

TEST_F(CliTest, StatsCountAlphaAsAChannelOnly) {
    // 32 bits with an alpha mask in a 56-byte header: two pixels of one colour
    // that differ in alpha are one colour.
    BmpFields bmp;
    bmp.bits = 32;
    bmp.width = 2;
    bmp.height = 1;
    bmp.header_size = 56;
    bmp.compression = 3;
    bmp.pixels = {10, 20, 30, 0, 10, 20, 30, 200};  // blue, green, red, alpha
    Bytes bytes = make_bmp(bmp);
    // The masks follow the first 40 bytes of the information header, so they start at 14 + 40 = 54
    // in the order red, green, blue, alpha. The alpha mask ends at 70, which is also the end of
    // the 56-byte header.
    testing::put_i32(bytes, 54, 0x00FF0000);
    testing::put_i32(bytes, 58, 0x0000FF00);
    testing::put_i32(bytes, 62, 0x000000FF);
    // 0xFF000000 does not fit a signed 32-bit value, hence the cast that keeps its bits.
    testing::put_i32(bytes, 66, static_cast<std::int32_t>(0xFF000000u));
    const ProgramResult result = run({"stats", "--json", file_with(bytes)});
    EXPECT_EQ(result.status, 0) << result.err;
    const json line = json::parse(result.out);
    EXPECT_EQ(line["distinct"], 1);
    // The stored bytes 10, 20, 30 are blue, green, red, so the colour reads #1E140A.
    EXPECT_EQ(line["top"], json::parse(R"([{"colour":"#1E140A","count":2}])"));
    EXPECT_EQ(line["channels"]["alpha"], json::parse(R"({"min":0,"max":200,"mean":100.0})"));
}

// Alpha as declared and stored, in stats --json and in a line of fields under the mask.
TEST_F(CliTest, StatsAndFieldsTellAlpha) {
    const std::string path = file_with(testing::bgra_row_bmp(
        testing::AlphaHeader::v5_rgb, {{10, 20, 30, 0x80}, {0, 0, 0, 0}, {1, 1, 1, 0xFF}}));
    ProgramResult result = run({"stats", "--json", path});
    EXPECT_EQ(result.status, 0) << result.err;
    // The histogram has 16 steps of 16 values: alpha 0 falls in step 0, 0x80 in step 8 and 0xFF in
    // step 15. The colours are consistent with premultiplied alpha because no channel exceeds its
    // pixel's alpha, as with 30 against 128. The mask is 0xFF000000 in decimal.
    EXPECT_EQ(json::parse(result.out)["alpha"], json::parse(R"({"declared": "rgb-header",
        "mask": 4278190080, "values": "mixed", "premultiplied_consistent": true,
        "histogram": [1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1]})"));

    result = run({"fields", path});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("bV4AlphaMask                      00 00 00 FF  4278190080   "
                              "bits 24-31 (8 bits)\n"
                              "             alpha: a V4/V5 alpha mask under BI_RGB, bits 24-31 "
                              "(8 bits); pixels hold mixed; every colour within its alpha\n"),
              std::string::npos)
        << result.out;
    result = run({"fields", "--json", path});
    EXPECT_EQ(json::parse(result.out)["alpha"]["values"], "mixed");

    // A picture with no room for alpha says nothing of it.
    const std::string plain = file_with(direct_picture(), "plain.bmp");
    EXPECT_FALSE(json::parse(run({"stats", "--json", plain}).out).contains("alpha"));
    EXPECT_FALSE(json::parse(run({"fields", "--json", plain}).out).contains("alpha"));
    EXPECT_EQ(run({"fields", plain}).out.find("alpha:"), std::string::npos);
}

// 64-bit pixels: what their channels are, in fields (biBitCount's meaning) and
// stats; alpha is one of their channels.
TEST_F(CliTest, StatsAndFieldsName64BitChannels) {
    // In s2.13 the value 8192 is 1.0, so the first pixel has blue 0, green 0.5, red 1.0 and alpha
    // 1.0.
    const std::string path =
        file_with(testing::rgba64_row_bmp({{0, 4096, 8192, 8192}, {0, 0, 0, 0}}));
    const char* const channels = "B, G, R, A: 16-bit s2.13 each, linear light";
    ProgramResult result = run({"fields", path});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(std::string("biBitCount                        40 00        64"
                                          "           ") +
                              channels + "\n"),
              std::string::npos)
        << result.out;
    result = run({"fields", "--json", path});
    // Without this flag the loop would pass when no field is called biBitCount.
    bool named = false;
    const json listed = json::parse(result.out);
    for (const json& field : listed["fields"]) {
        if (field["name"] != "biBitCount") continue;
        EXPECT_EQ(field["meaning"], channels);
        named = true;
    }
    EXPECT_TRUE(named) << result.out;

    result = run({"stats", path});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("種類\tダイレクトカラー (64 ビット)\n"
                              "画素の値\tB・G・R・A 各 16 ビット s2.13、線形の光\n"),
              std::string::npos)
        << result.out;
    result = run({"stats", "--json", path});
    const json line = json::parse(result.out);
    EXPECT_EQ(line["pixel_channels"], channels);
    // Alpha is reported on the 0 to 255 scale: 8192 becomes 255, and with the other pixel's 0 the
    // mean is 127.5.
    EXPECT_EQ(line["channels"]["alpha"], json::parse(R"({"min":0,"max":255,"mean":127.5})"));
    // Linear 0.5 becomes 0xBC (188) in sRGB, hence #FFBC00. Both colours occur once, and the tie
    // puts #000000 first although its pixel is the second in the row.
    EXPECT_EQ(line["top"], json::parse(R"([{"colour":"#000000","count":1},
                                           {"colour":"#FFBC00","count":1}])"));
    // Other forms say nothing more than their bit count.
    const std::string plain = file_with(direct_picture(), "plain.bmp");
    EXPECT_FALSE(json::parse(run({"stats", "--json", plain}).out).contains("pixel_channels"));
    EXPECT_EQ(run({"stats", plain}).out.find("画素の値"), std::string::npos);
}

TEST_F(CliTest, StatsLeaveOutPixelsTheFileDoesNotHold) {
    // The file ends inside the top row (stored last): its last two pixels are undefined.
    Bytes bytes = direct_picture();
    // Nine bytes are the 3 of padding and the 6 of the white and the last blue pixel. One red
    // pixel of the top row remains, so red keeps its 3, blue drops to 1 and white disappears.
    bytes.resize(bytes.size() - 9);
    const ProgramResult result = run({"stats", "--json", file_with(bytes)});
    // A picture cut short is still a success; the loss shows only in the undefined count.
    EXPECT_EQ(result.status, 0) << result.err;
    const json line = json::parse(result.out);
    EXPECT_EQ(line["undefined"], 2);
    EXPECT_EQ(line["distinct"], 2);
    EXPECT_EQ(line["top"], json::parse(R"([{"colour":"#FF0000","count":3},
                                           {"colour":"#0000FF","count":1}])"));
}

// A refusal exits with 1, leaves standard output empty and explains itself on standard error.
TEST_F(CliTest, StatsRefusals) {
    ProgramResult result = run({"stats", files.file("missing.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "ファイルを読み込めません。\n" + files.file("missing.bmp") + "\n");

    // Four bytes have the BM signature but not even a whole 14-byte file header.
    result = run({"stats", file_with(Bytes{'B', 'M', 0, 0}, "short.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // Only the message and its line end are compared, hence the + 1; what follows them is left
    // open.
    EXPECT_EQ(result.err.substr(0, std::string(messages::kCannotReadPixels).size() + 1),
              std::string(messages::kCannotReadPixels) + "\n");
}

}  // namespace
}  // namespace pelscan
