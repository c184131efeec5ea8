// pelscan-cli convert, run as the real program: the form written and its
// report, the refusals with their words, and that nothing is written but a
// proven file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/rgba_word.hpp"
#include "cli/cli_fixture.hpp"
#include "support/colour_word.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan::testing {
namespace {

// 2 x 1, 32 bits with an alpha mask: opaque white, red at alpha 128.
BmpFields alpha_picture() {
    BmpFields bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bits = 32;
    bmp.header_size = 108;
    // 3 means that the colour masks say where each channel lies.
    bmp.compression = 3;
    bmp.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // Each 32-bit word is stored low byte first, so with these masks the order is blue, green,
    // red, alpha: 0, 0, 255, 128 is the red pixel.
    bmp.pixels = {255, 255, 255, 255, 0, 0, 255, 128};
    return bmp;
}

// 4 x 1, 24 bits: colours off the 5-bit levels.
BmpFields rgb_picture() {
    BmpFields bmp;
    bmp.width = 4;
    bmp.height = 1;
    bmp.bits = 24;
    // Twelve bytes are a whole row with no padding. The reds are 3, 6, 9 and 12, while a 5-bit
    // channel has 0, 8 and 16 near them, so not one of the four can be kept exactly.
    bmp.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    return bmp;
}

// Adds nothing to CliTest but a suite name. The tests compare the report word for word and, where
// a file is written, decode it and its source with decode_bmp to compare them pixel by pixel.
// Status 1 is a picture or file that was refused, 2 a mistake in the options.
class ConvertCliTest : public CliTest {};

TEST_F(ConvertCliTest, WritesTheFormAskedForAndSaysWhatItWrote) {
    const std::string in = file_with(make_bmp(clean_8bit()));
    const Bytes before = read_bytes(in);
    const std::string out = files.file("out.bmp");
    ProgramResult result = run({"convert", in, out, "--compression", "rle", "--bits", "8"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The file has 54 bytes of headers, 16 of table and 16 of codes, 86 in all. Plain 8-bit pixels
    // would make 78, so the compression asked for is used even where it does not save space.
    EXPECT_EQ(result.out, in + " -> " + out +
                              ": info header, 8-bit, rle8, bottom-up, 4 table entries, 86 "
                              "bytes, lossless\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_bytes(in), before);
    const DecodedImage back = decode_bmp(read_bytes(out));
    // 1 is RLE8 in an info header, so the file itself is shown to be compressed, not only the
    // report.
    EXPECT_EQ(back.layout.compression, 1u);
    const DecodedImage source = decode_bmp(before);
    // The picture has 8 pixels, so this covers the whole of it.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(colour_word(back, i), colour_word(source, i));

    // No depth is given: four colours need more than 1 bit, and the next depth a core header holds
    // is 4.
    result = run({"convert", in, out, "--json", "--header", "core"});
    ASSERT_EQ(result.status, 0) << result.err;
    // 82 bytes are 14 + 12 of headers, 16 table entries of 3 bytes and two rows of 4 bytes. The
    // table has all 16 entries although the picture uses four colours.
    EXPECT_EQ(result.out, "{\"in\":\"" + in + "\",\"out\":\"" + out +
                              "\",\"schema\":1,\"header\":\"core\",\"bits\":4,\"compression\":"
                              "\"none\",\"top_down\":false,\"palette_size\":16,\"bytes\":82,"
                              "\"lossless\":true,\"changed_pixels\":0,\"warnings\":[]}\n");
}

TEST_F(ConvertCliTest, APictureTheFormCannotHoldIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        BmpFields bmp;
        std::vector<std::string> options;
        std::string reason;  // after "IN not written as "
    };
    BmpFields short_file = clean_8bit();
    // Each form is valid in itself and fails only on this picture's content, hence status 1. Where
    // an option would accept the loss, the reason names it.
    const Case cases[] = {
        {"colours",
         clean_8bit(),
         {"--bits", "1"},
         "info header, 1-bit, none: the picture has 4 colours; 1-bit holds 2"},
        {"a table too short",
         clean_8bit(),
         {"--bits", "8", "--palette-size", "3"},
         "info header, 8-bit, none: the picture has 4 colours; a table of 3 entries holds 3"},
        {"alpha",
         alpha_picture(),
         {"--bits", "24"},
         "info header, 24-bit, none: the picture has 1 pixel that is not opaque, and the form "
         "has no alpha (--drop-alpha makes it opaque)"},
        {"levels",
         rgb_picture(),
         {"--masks", "565"},
         "info header, 16-bit 5.6.5.0, bitfields: the red channel has 4 levels, 4 of them off "
         "the 32 levels of a 5-bit mask (--reduce rounds them to the nearest)"},
    };
    for (const Case& c : cases) {
        const std::string in = file_with(make_bmp(c.bmp));
        const std::string out = files.file("out.bmp");
        std::vector<std::string> args = {"convert", in, out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramResult result = run(args);
        EXPECT_EQ(result.status, 1) << c.what;
        // The whole error text is compared, so the counts in it are tested too: 4 colours, 1
        // pixel, 4 levels.
        EXPECT_EQ(result.err, in + " not written as " + c.reason + "\n") << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
    }
}

TEST_F(ConvertCliTest, TheLossesAskedForAreCounted) {
    const std::string in = file_with(make_bmp(alpha_picture()));
    const std::string out = files.file("out.bmp");
    ProgramResult result = run({"convert", in, out, "--bits", "24", "--drop-alpha"});
    ASSERT_EQ(result.status, 0) << result.err;
    // A row of two 3-byte pixels is padded from 6 to 8 bytes, and 54 + 8 = 62. White was opaque
    // already, so only the red pixel counts as changed.
    EXPECT_EQ(
        result.out,
        in + " -> " + out + ": info header, 24-bit, none, bottom-up, 62 bytes, 1 pixel changed\n");
    const std::string rgb = file_with(make_bmp(rgb_picture()), "rgb.bmp");
    result = run({"convert", rgb, out, "--masks", "565", "--reduce", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Each pixel has a red value off the 5-bit levels, so all 4 change.
    EXPECT_NE(result.out.find("\"lossless\":false,\"changed_pixels\":4"), std::string::npos)
        << result.out;
}

TEST_F(ConvertCliTest, FormsThatBreakTheFormatAreUsageErrors) {
    struct Case {
        std::vector<std::string> options;
        std::string mistake;
    };
    // The input could be written in a valid form, so the mistakes lie in the options alone: pairs
    // a header cannot hold, options that exclude each other, and values outside a list. RLE24 is
    // asked for without a header and with v5, and both get the same answer.
    const Case cases[] = {
        {{"--header", "core", "--bits", "16"},
         "--header core holds 1, 4, 8 or 24 bits, uncompressed"},
        {{"--compression", "rle", "--bits", "24"},
         "--compression rle with --bits 24 is OS/2 RLE24, stored with --header os2 only (in "
         "Windows headers that compression is JPEG)"},
        {{"--compression", "rle", "--bits", "24", "--header", "v5"},
         "--compression rle with --bits 24 is OS/2 RLE24, stored with --header os2 only (in "
         "Windows headers that compression is JPEG)"},
        {{"--compression", "rle", "--bits", "16"},
         "--compression rle goes with --bits 4 (RLE4), 8 (RLE8) or 24 (OS/2 RLE24)"},
        {{"--header", "os2", "--bits", "64"}, "--header os2 holds 1, 4, 8 or 24 bits"},
        {{"--compression", "huffman", "--header", "info"},
         "--compression huffman goes with --bits 1 and --header os2"},
        {{"--for", "compatible", "--bits", "8"},
         "--for compatible chooses the form itself: it takes no --header, --bits, --masks, "
         "--compression or --palette-size"},
        {{"--top-down", "--compression", "rle"},
         "--top-down does not go with --header core or os2, nor with rle or huffman"},
        {{"--bits", "3"}, "--bits: \"3\" is not 1, 2, 4, 8, 16, 24, 32 or 64"},
        {{"--bits", "48"}, "--bits: \"48\" is not 1, 2, 4, 8, 16, 24, 32 or 64"},
        {{"--masks", "9.9"},
         "--masks: \"9.9\" is not 555, 565, 8888 or bit counts R.G.B.A (e.g. 4.4.4.4)"},
        {{"--compression", "zip"},
         "--compression: \"zip\" is not one of none, rle, huffman, bitfields, alphabitfields"},
        {{"--smallest"}, "--smallest goes with --for compatible"},
    };
    const std::string in = file_with(make_bmp(clean_8bit()));
    const std::string out = files.file("out.bmp");
    for (const Case& c : cases) {
        std::vector<std::string> args = {"convert", in, out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramResult result = run(args);
        EXPECT_EQ(result.status, 2) << c.mistake;
        // A usage error names the command and points to its help, unlike a refusal, which names
        // the input.
        EXPECT_EQ(result.err,
                  "pelscan-cli: convert: " + c.mistake + "\nSee 'pelscan-cli convert --help'.\n");
        EXPECT_FALSE(std::filesystem::exists(out)) << c.mistake;
    }
}

TEST_F(ConvertCliTest, NeverWritesOverItsInputNorOverOutWhenRefused) {
    const std::string in = file_with(make_bmp(clean_8bit()));
    const Bytes before = read_bytes(in);
    // The form itself would fit the picture; the refusal is due to the output being the input.
    ProgramResult result = run({"convert", in, in, "--bits", "8"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_bytes(in), before);
    // The old content has to survive a refused conversion, so the output may not be emptied before
    // the new picture is known to fit.
    const std::string out = file_with(Bytes{'k', 'e', 'e', 'p'}, "out.bmp");
    result = run({"convert", in, out, "--bits", "1"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_bytes(out), (Bytes{'k', 'e', 'e', 'p'}));
    // A missing input is status 1, like a refusal, and the message names the file.
    result = run({"convert", files.file("missing.bmp"), files.file("new.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("missing.bmp"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(files.file("new.bmp")));
}

TEST_F(ConvertCliTest, APngMadeByRenderComesBackAsTheSamePicture) {
    const std::string in = file_with(make_bmp(alpha_picture()));
    const std::string png = files.file("picture.png");
    ASSERT_EQ(run({"render", in, png}).status, 0);
    const std::string out = files.file("back.bmp");
    // No form is asked for, so convert has to choose one that keeps the alpha by itself.
    const ProgramResult result = run({"convert", png, out});
    ASSERT_EQ(result.status, 0) << result.err;
    const DecodedImage back = decode_bmp(read_bytes(out));
    EXPECT_EQ(colour_word(back, 0), rgba_word(255, 255, 255, 255));
    // Red is still 255 beside alpha 128: the colour has not been multiplied by the alpha on the
    // way.
    EXPECT_EQ(colour_word(back, 1), rgba_word(255, 0, 0, 128));
}

// The folder comes from a macro that the build has to define.
std::string suite_file(const std::string& name) {
    return (std::filesystem::path(PELSCAN_BMPSUITE_DIR) / name).string();
}

// OS/2 RLE24 and 64-bit pixels from files of the collection: each written
// file holds the source's picture, pixel for pixel, defined where it is.
TEST_F(ConvertCliTest, Rle24AndSixtyFourBitFilesHoldTheSourcePicture) {
    struct Case {
        const char* file;
        std::vector<std::string> options;
        std::string form;  // the report's words for it
        // Compression 4 is RLE24 only under the 64-byte OS/2 header; Windows headers use the same
        // number for JPEG. So the two values are checked together.
        std::uint32_t header_size;
        std::uint32_t compression;
    };
    // Shared by the four RLE24 cases, which differ only in their source.
    const std::vector<std::string> rle24 = {"--header", "os2",           "--bits",
                                            "24",       "--compression", "rle"};
    const Case cases[] = {
        {"g/pal8.bmp", rle24, "os2 header, 24-bit, rle24", 64, 4},
        {"g/rgb24.bmp", rle24, "os2 header, 24-bit, rle24", 64, 4},
        {"q/pal8rletrns.bmp", rle24, "os2 header, 24-bit, rle24", 64, 4},  // skips kept
        {"q/rgb24rle24.bmp", rle24, "os2 header, 24-bit, rle24", 64, 4},
        {"g/pal8.bmp", {"--bits", "64"}, "info header, 64-bit, none", 40, 0},
        {"g/rgb24.bmp", {"--bits", "64"}, "info header, 64-bit, none", 40, 0},
        {"q/rgba32-1.bmp", {"--bits", "64"}, "info header, 64-bit, none", 40, 0},
        {"q/rgba32-1.bmp", {"--bits", "64", "--header", "v5"}, "v5 header, 64-bit, none", 124, 0},
    };
    for (const Case& c : cases) {
        const std::string in = suite_file(c.file);
        const std::string out = files.file("out.bmp");
        std::vector<std::string> args = {"convert", in, out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramResult result = run(args);
        SCOPED_TRACE(std::string(c.file) + " " + c.form);
        ASSERT_EQ(result.status, 0) << result.err;
        // Only the start of the report is compared, because the size in the middle differs from
        // file to file; the ending is checked on its own below.
        EXPECT_EQ(result.out.rfind(in + " -> " + out + ": " + c.form + ", bottom-up, ", 0), 0u)
            << result.out;
        EXPECT_NE(result.out.find(", lossless\n"), std::string::npos) << result.out;
        const DecodedImage source = decode_bmp(read_bytes(in));
        const DecodedImage back = decode_bmp(read_bytes(out));
        // Pixels are looked up below, so a file that did not decode ends the test here.
        ASSERT_TRUE(back.decoded);
        EXPECT_EQ(back.layout.header_size, c.header_size);
        EXPECT_EQ(back.layout.compression, c.compression);
        // The loop uses the source's indexes on both pictures, which is sound only if their sizes
        // are equal.
        ASSERT_EQ(back.width, source.width);
        ASSERT_EQ(back.height, source.height);
        for (std::size_t i = 0; i < source.pixel_count(); ++i) {
            // Run-length codes can skip pixels. A skipped pixel has to stay undefined and not turn
            // into a colour, which comparing colours alone would not show.
            ASSERT_EQ(back.defined(i), source.defined(i)) << "pixel " << i;
            ASSERT_EQ(colour_word(back, i), colour_word(source, i)) << "pixel " << i;
        }
    }
}

// 2 x 1, 64 bits: opaque black and opaque white, and one value more.
BmpFields sixty_four_bit_picture(std::int16_t red) {
    BmpFields bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bits = 64;
    // lo and hi split a 16-bit value into its bytes, low byte first as in the file: 1 becomes 1,
    // 0.
    const auto lo = [](std::int16_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
    const auto hi = [](std::int16_t v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); };
    // Blue, green, red, alpha; 0x2000 is 1.0.
    bmp.pixels = {0, 0, 0, 0, lo(red), hi(red), 0, 0x20, 0, 0x20, 0, 0x20, 0, 0x20, 0, 0x20};
    return bmp;
}

// A 64-bit file whose values do not all come back from 8-bit sRGB: refused
// with their count, whatever the form, and written once --reduce accepts it.
TEST_F(ConvertCliTest, SixtyFourBitValuesThatDoNotComeBackAreRefusedUnlessReduced) {
    struct Case {
        std::string in;
        std::vector<std::string> options;
        std::string refusal;  // after "IN not written as "
        std::string written;  // after "IN -> OUT: " with --reduce
    };
    // The count belongs to the source, so the same text serves whichever form is asked for.
    const std::string values =
        "the picture has 13,319 16-bit values that do not come back from 8-bit sRGB (--reduce "
        "rounds them to the nearest)";
    // Linear 1/8192 is 8-bit sRGB 0, which is linear 0 again.
    const std::string one_value = file_with(make_bmp(sixty_four_bit_picture(1)), "one.bmp");
    // The sizes fit 8,128 pixels: 54 + 8,128 x 8 = 65,078 and 122 + 8,128 x 4 = 32,634. Fewer
    // pixels change than values because one pixel holds up to four such values. The case with no
    // options shows the form chosen by default and is tested for its refusal only.
    const Case cases[] = {
        {suite_file("q/rgba64.bmp"),
         {"--bits", "64"},
         "info header, 64-bit, none: " + values,
         "info header, 64-bit, none, bottom-up, 65,078 bytes, 5,055 pixels changed"},
        {suite_file("q/rgba64.bmp"),
         {"--bits", "32"},
         "v4 header, 32-bit 8.8.8.8, bitfields: " + values,
         "v4 header, 32-bit 8.8.8.8, bitfields, bottom-up, 32,634 bytes, 5,055 pixels changed"},
        {suite_file("q/rgba64.bmp"), {}, "v4 header, 32-bit 8.8.8.8, bitfields: " + values, ""},
        {one_value,
         {"--bits", "64"},
         "info header, 64-bit, none: the picture has 1 16-bit value that does not come back "
         "from 8-bit sRGB (--reduce rounds it to the nearest)",
         "info header, 64-bit, none, bottom-up, 70 bytes, 1 pixel changed"},
    };
    for (const Case& c : cases) {
        const std::string out = files.file("out.bmp");
        std::vector<std::string> args = {"convert", c.in, out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(c.refusal);
        ProgramResult result = run(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.in + " not written as " + c.refusal + "\n");
        EXPECT_FALSE(std::filesystem::exists(out));
        if (c.written.empty()) continue;
        // The same command with one option more, so the option alone makes the difference.
        args.push_back("--reduce");
        result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.in + " -> " + out + ": " + c.written + "\n");
        // What is written is the picture the 64-bit file shows.
        const DecodedImage source = decode_bmp(read_bytes(c.in));
        const DecodedImage back = decode_bmp(read_bytes(out));
        // Guards the loop below, which takes its count from the source.
        ASSERT_EQ(back.pixel_count(), source.pixel_count());
        for (std::size_t i = 0; i < source.pixel_count(); ++i) {
            // The words are 8-bit colours, so they agree even where the 16-bit values behind them
            // were rounded.
            ASSERT_EQ(colour_word(back, i), colour_word(source, i)) << "pixel " << i;
        }
        // The next case expects no file after its refusal, so this one has to go.
        std::filesystem::remove(out);
    }
    // Black and white come back exactly: no loss, no --reduce.
    const std::string exact = file_with(make_bmp(sixty_four_bit_picture(0)), "exact.bmp");
    const ProgramResult result = run({"convert", exact, files.file("out.bmp"), "--bits", "64"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(", lossless\n"), std::string::npos) << result.out;
    // The whole file matches, headers included, which asks more than equal pixels do.
    EXPECT_EQ(read_bytes(files.file("out.bmp")), read_bytes(exact));
}

// Every bad file of the collection: a file written is one the check passes,
// and a refusal or usage error leaves no file behind.
TEST_F(ConvertCliTest, BadFilesGiveAProvenFileOrNone) {
    const std::filesystem::path bad = std::filesystem::path(PELSCAN_BMPSUITE_DIR) / "b";
    // Without the folder the test fails here instead of passing with nothing tried.
    ASSERT_TRUE(std::filesystem::is_directory(bad)) << bad;
    for (const auto& entry : std::filesystem::directory_iterator(bad)) {
        // The empty form leaves the choice to convert. "--bits 3" is a usage error for any file,
        // and --reduce lets 64-bit output go ahead where values would be rounded.
        for (const std::vector<std::string>& form :
             {std::vector<std::string>{},
              {"--compression", "rle"},
              {"--bits", "3"},
              {"--header", "os2", "--bits", "24", "--compression", "rle"},
              {"--bits", "64", "--reduce"}}) {
            const std::string out = files.file("out.bmp");
            std::vector<std::string> args = {"convert", entry.path().string(), out};
            args.insert(args.end(), form.begin(), form.end());
            const ProgramResult result = run(args);
            SCOPED_TRACE(entry.path().filename().string() + " " + result.err);
            if (result.status == 0) {
                // The report is read instead of the status, because check also exits with 0 on
                // warnings, and a written file may have none. Notes of severity info are allowed.
                const std::string report = run({"check", out}).out;
                EXPECT_TRUE(report.find(": no findings") != std::string::npos ||
                            report.find(": 0 errors, 0 warnings") != std::string::npos)
                    << report;
                // Removed so that a later refusal can be checked for leaving no file.
                std::filesystem::remove(out);
            } else {
                // Any other status, such as that of a run that ended abnormally, fails the test.
                EXPECT_TRUE(result.status == 1 || result.status == 2);
                EXPECT_FALSE(std::filesystem::exists(out));
            }
        }
    }
}

}  // namespace
}  // namespace pelscan::testing
