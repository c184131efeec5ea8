// pelscan-cli render, run as the real program on small BMP files made here.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "cli/render_command.hpp"
#include "cli/run_program.hpp"
#include "support/alpha_bmp.hpp"
#include "support/bmp_writer.hpp"
#include "support/temp_folder.hpp"
#include "texts/messages.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;
using testing::ProgramResult;
using testing::TempFolder;
using Rgba = std::array<int, 4>;

// A PNG file read back as 8-bit RGBA.
struct PngPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes rgba;

    // Rows count from the top, as PNG stores them. Nothing checks the range, so tests assert the
    // size before asking for a pixel that may not exist. In a picture 3 wide, at(2, 1) starts at
    // byte 4 * (1 * 3 + 2) = 20.
    Rgba at(std::uint32_t x, std::uint32_t y) const {
        // The cast makes the product std::size_t arithmetic instead of 32-bit.
        const std::size_t i = 4 * (std::size_t{y} * width + x);
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Empty both when the file cannot be opened as a PNG and when its pixels cannot be decoded, so one
// ASSERT_TRUE on the result covers a missing file and a damaged one.
std::optional<PngPicture> read_png(const std::string& path) {
    png_image image{};
    // libpng's simplified API refuses a png_image whose version is not set, and expects the other
    // fields zeroed, as the braces above do.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // Set after the begin call, which fills in the file's own format, and before PNG_IMAGE_SIZE,
    // which is worked out from it. Asking for RGBA makes libpng convert whatever the file holds,
    // so at() can count on four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    PngPicture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, top row first, which is the layout at()
    // indexes. No background is needed because alpha is kept, and no colour map because the format
    // has none.
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        return std::nullopt;
    }
    return picture;
}

// GoogleTest builds a new fixture for each test, so each has a TempFolder of its own and can make
// claims about which files exist in it.
class RenderTest : public ::testing::Test {
  protected:
    TempFolder files;

    ProgramResult run(const std::vector<std::string>& args) {
        return testing::run_program(PELSCAN_CLI_PATH, args);
    }

    // Returns the path to hand to run(). A test that needs several inputs at once gives each its
    // own name, as the default would put them all at one path.
    std::string file_with(const Bytes& bytes, const std::string& name = "in.bmp") {
        const std::string path = files.file(name);
        testing::write_bytes(path, bytes);
        return path;
    }
};

// Entry i of testing::sample_palette as RGBA.
Rgba sample_colour(int i) {
    // Blue is the index itself, so no two entries look alike, and an i of 0 to 255 keeps every
    // channel in a byte. Entry 7 is {3, 248, 7, 255}: the halving drops the remainder.
    return {i / 2, 255 - i, i, 255};
}

TEST_F(RenderTest, WritesTheWholePictureAsRgbaPng) {
    // 3 x 2, bottom row stored first.
    const std::string in = file_with(testing::make_8bit_bmp(3, 2, {1, 2, 3, 7, 8, 9}));
    const std::string out = files.file("out.png");
    const ProgramResult result = run({"render", in, out});
    ASSERT_EQ(result.status, 0) << result.err;
    // Success is silent on both streams.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    const auto png = read_png(out);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, 3u);
    ASSERT_EQ(png->height, 2u);
    // Index 7 begins the second stored row, which is the top one; index 3 ends the first stored
    // row, so it lands at the bottom right. A picture left upside down would swap the rows and
    // fail both checks.
    EXPECT_EQ(png->at(0, 0), sample_colour(7));
    EXPECT_EQ(png->at(2, 1), sample_colour(3));
    // Only OUT appears beside the input: the temporary file was renamed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(RenderTest, BoxReducesAsThePreviewDoes) {
    // 1000 x 500: the left half index 0, the right half index 200.
    Bytes indices;
    // All rows are alike, so only the left and right halves matter to the colours checked below.
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 1000; ++x) indices.push_back(x < 500 ? 0 : 200);
    }
    const std::string in = file_with(testing::make_8bit_bmp(1000, 500, indices));
    const std::string out = files.file("out.png");
    // The option is tried after the paths with a separate value, and before them with an equals
    // sign.
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"render", in, out, "--box", "240x180"},
             std::vector<std::string>{"render", "--box=240x180", in, out},
         }) {
        ASSERT_EQ(run(args).status, 0);
        const auto png = read_png(out);
        ASSERT_TRUE(png);
        // The shape kept: 240 x 120.
        EXPECT_EQ(png->width, 240u);
        // The tighter side sets the scale: 240 / 1000 = 0.24 against 180 / 500 = 0.36, and 500 *
        // 0.24 = 120.
        EXPECT_EQ(png->height, 120u);
        // Both corners lie far from the colour change at source column 500, so they must come out
        // unmixed.
        EXPECT_EQ(png->at(0, 0), sample_colour(0));
        EXPECT_EQ(png->at(239, 119), sample_colour(200));
        // Without this the second form could pass on the first one's file.
        std::remove(out.c_str());
    }
    // A picture smaller than the box keeps its size.
    const std::string small = file_with(testing::make_8bit_bmp(3, 2, Bytes(6, 4)), "small.bmp");
    ASSERT_EQ(run({"render", small, out, "--box", "240x180"}).status, 0);
    EXPECT_EQ(read_png(out)->width, 3u);
}

TEST_F(RenderTest, UndefinedPixelsAreTransparent) {
    BmpFields rle;
    rle.width = 4;
    rle.height = 2;
    // BI_RLE8, the encoding that lets a file end before every pixel has been given a value.
    rle.compression = 1;
    rle.palette = testing::sample_palette(256);
    rle.pixels = {2, 9, 0, 1};  // two pixels of index 9 in the bottom row, then the end
    const std::string out = files.file("out.png");
    ASSERT_EQ(run({"render", file_with(testing::make_bmp(rle)), out}).status, 0);
    const auto png = read_png(out);
    ASSERT_TRUE(png);
    // The run fills x 0 and 1 of the bottom row, which is y = 1 in the PNG. The rest of that row
    // and the whole top row are never reached. Index 0 would show as {0, 255, 0, 255}, so all
    // zeros cannot be mistaken for a palette colour.
    EXPECT_EQ(png->at(1, 1), sample_colour(9));
    EXPECT_EQ(png->at(2, 1), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(png->at(0, 0), (Rgba{0, 0, 0, 0}));
}

TEST_F(RenderTest, RefusalsExitWithOneAndWriteNothing) {
    BmpFields jpeg;
    // Compression 4 is BI_JPEG, which goes with a bit count of 0.
    jpeg.header_size = 124;
    jpeg.bits = 0;
    jpeg.compression = 4;
    jpeg.pixels = {0xFF, 0xD8, 0xFF, 0xE0};
    const std::string jpeg_path = file_with(testing::make_bmp(jpeg), "jpeg.bmp");
    // The counterpart of UndefinedPixelsAreTransparent: a few defined pixels are enough for a
    // picture, none at all is a refusal. The count in the message is 4 * 2 = 8.
    BmpFields nothing;
    nothing.width = 4;
    nothing.height = 2;
    nothing.compression = 1;
    nothing.palette = testing::sample_palette(256);
    nothing.pixels = {0, 1};  // the end at once: no pixel defined
    const std::string nothing_path = file_with(testing::make_bmp(nothing), "nothing.bmp");
    const std::string sound = file_with(testing::make_8bit_bmp(2, 1, {1, 2}), "sound.bmp");
    const std::string missing = files.file("missing.bmp");
    const std::string out = files.file("out.png");
    // None of these folders is created here, and the command must not create them either.
    const std::string out_in_missing_folder = files.file("no/such/folder/out.png");
    const std::string cannot = std::string(messages::kCliCannotRender) + "\n";

    // err is the whole of stderr, compared for equality, so an extra line fails too.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"render", jpeg_path, out}, cannot + "embedded JPEG\n"},
        {{"render", nothing_path, out}, cannot + "8-bit palette, RLE8, 8 pixels undefined\n"},
        {{"render", missing, out}, "ファイルを読み込めません。\n" + missing + "\n"},
        {{"render", sound, sound}, std::string(messages::kCliOutIsInput) + "\n" + sound + "\n"},
        {{"render", sound, out_in_missing_folder},
         "ファイルに書き込めません。\n" + out_in_missing_folder + "\n"},
    };
    // No case may leave an out file behind, so the cases share the path without cleaning up
    // between them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const ProgramResult result = run(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(out_in_missing_folder));
    }
    // One case names this file as both IN and OUT; its bytes must be as they were written.
    EXPECT_EQ(testing::read_bytes(sound), testing::make_8bit_bmp(2, 1, {1, 2}));
}

// An OS/2 bitmap array pictures its first bitmap; --index picks another
// element, and an element that is none, or no bitmap, is refused like any
// picture that cannot be shown.
TEST_F(RenderTest, BitmapArrayShowsItsFirstBitmapOrTheElementAskedFor) {
    // The two bitmaps differ in width and indices, so the output tells which element was taken.
    const Bytes wide = testing::make_8bit_bmp(2, 1, {1, 2});
    const Bytes one = testing::make_8bit_bmp(1, 1, {7});
    // A whole bitmap with only its two signature bytes changed, so nothing but the signature marks
    // it as no bitmap.
    Bytes icon = one;
    icon[0] = 'I';
    icon[1] = 'C';
    // Elements 0, 1 and 2 in this order: the first bitmap is element 1, so the default cannot
    // simply be element 0.
    const std::string array = file_with(testing::bitmap_array({icon, wide, one}), "array.bmp");
    const std::string plain = file_with(wide, "plain.bmp");
    const std::string out = files.file("out.png");
    struct Shown {
        std::vector<std::string> extra;
        std::string file;
        std::vector<Rgba> pixels;
    };
    for (const Shown& c : {Shown{{}, array, {sample_colour(1), sample_colour(2)}},
                           Shown{{"--index", "1"}, array, {sample_colour(1), sample_colour(2)}},
                           Shown{{"--index", "2"}, array, {sample_colour(7)}},
                           Shown{{"--index", "0"}, plain, {sample_colour(1), sample_colour(2)}}}) {
        std::vector<std::string> args = {"render", c.file, out};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        SCOPED_TRACE(c.file + (c.extra.empty() ? "" : " --index " + c.extra[1]));
        const ProgramResult result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        const auto png = read_png(out);
        ASSERT_TRUE(png);
        // Checked before the loop below, since it keeps c.pixels[x] within range.
        ASSERT_EQ(png->width * png->height, c.pixels.size());
        for (std::uint32_t x = 0; x < png->width; ++x) EXPECT_EQ(png->at(x, 0), c.pixels[x]);
        // The refusals further down check that out does not exist, so no picture may be left over.
        std::filesystem::remove(out);
    }
    const std::string cannot = std::string(messages::kCliCannotRender) + "\n";
    struct Refused {
        std::string file;
        std::string index;
        std::string err;
    };
    for (const Refused& c : {
             Refused{array, "3", cannot + "no element 3 in the OS/2 bitmap array of 3 elements\n"},
             Refused{array, "0",
                     cannot + "element 0 of the OS/2 bitmap array is no bitmap and not decoded\n"},
             Refused{plain, "1",
                     cannot + "no element 1: the file is no OS/2 bitmap array and "
                              "holds one picture, element 0\n"},
         }) {
        SCOPED_TRACE(c.file + " --index " + c.index);
        const ProgramResult result = run({"render", c.file, out, "--index", c.index});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// Every file of the bmpsuite's good, questionable and extra folders gets a
// picture; every bad file a picture or a message saying why not.
TEST_F(RenderTest, EveryBmpsuiteFileIsPicturedOrRefusedWithAReason) {
    const std::string out = files.file("out.png");
    int seen = 0;
    for (const char* folder : {"g", "q", "x", "b"}) {
        const bool must_picture = std::string(folder) != "b";
        // With an error code, a folder that cannot be opened gives an empty loop instead of an
        // exception. The count of files seen then catches the case where no folder gave any.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(PELSCAN_BMPSUITE_DIR) / folder, ignored)) {
            if (!entry.is_regular_file()) continue;
            ++seen;
            const std::string path = entry.path().string();
            SCOPED_TRACE(path);
            const ProgramResult result = run({"render", path, out});
            if (result.status == 0) {
                const auto png = read_png(out);
                ASSERT_TRUE(png);
                EXPECT_GT(png->width * png->height, 0u);
                // The next file may be refused, and the check for a missing out must then speak of
                // that run alone.
                std::filesystem::remove(out);
                continue;
            }
            EXPECT_FALSE(must_picture) << result.err;
            EXPECT_EQ(result.status, 1);
            // The refusal's first line, then what keeps the picture from being shown.
            const std::size_t first_line = result.err.find('\n');
            // Must stop the test here: npos + 2 would wrap round to 1 and let the size check pass.
            ASSERT_NE(first_line, std::string::npos) << result.err;
            // At least one character and its line break must follow. With the first break at 10, a
            // bare second break gives size 12, which is not above 12; a one-letter reason gives
            // 13.
            EXPECT_GT(result.err.size(), first_line + 2) << "no reason given: " << result.err;
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
    EXPECT_GT(seen, 0) << "no images in " << PELSCAN_BMPSUITE_DIR;
}

// 2147483647 is the largest 32-bit signed value; one more must be refused, not wrapped.
TEST(RenderIndex, ReadsAWholeNumberFromZero) {
    EXPECT_EQ(cli::element_index("0"), 0);
    EXPECT_EQ(cli::element_index("2147483647"), 2147483647);
    for (const char* text : {"", "-1", "+1", "1.0", " 1", "2147483648", "x"}) {
        EXPECT_FALSE(cli::element_index(text)) << text;
    }
}

// Each side runs from 1 to 1000000, tried at both ends and one step beyond. Signs, spaces and
// anything after the second number are refused.
TEST(RenderBox, ReadsWidthTimesHeightWithinTheSideLimits) {
    EXPECT_EQ(cli::box_size("300x20"), (PictureSize{300, 20}));
    EXPECT_EQ(cli::box_size("1x1000000"), (PictureSize{1, 1000000}));
    for (const char* text : {"", "x", "300", "300x", "x20", "0x20", "300x1000001", "+3x2", "3x2x1",
                             " 3x2", "3 x2", "-1x2"}) {
        EXPECT_FALSE(cli::box_size(text)) << text;
    }
}

// --alpha: auto keeps the decoder's picture (opaque for BI_RGB), the others
// take the fourth byte as it says; a name it does not know is a usage error.
TEST_F(RenderTest, AlphaModes) {
    // Bytes are stored blue, green, red, then the fourth byte, so the first pixel reads as {0x10,
    // 0x20, 0x40} with 0x80 as its possible alpha.
    const std::string path = file_with(testing::bgra_row_bmp(
        testing::AlphaHeader::info_rgb, {{0x40, 0x20, 0x10, 0x80}, {0x10, 0x20, 0x30, 0x00}}));
    const std::string out = files.file("out.png");
    struct Case {
        std::vector<std::string> extra;
        std::vector<Rgba> pixels;
    };
    // Premultiplied divides the alpha back out and rounds: 16 * 255 / 128 = 31.9 gives 32, 32
    // gives 64 and 64 gives 128. With alpha 0 there is nothing to divide by, and the pixel becomes
    // all zeros; use keeps its colours.
    const Case cases[] = {
        {{}, {{0x10, 0x20, 0x40, 255}, {0x30, 0x20, 0x10, 255}}},
        {{"--alpha", "auto"}, {{0x10, 0x20, 0x40, 255}, {0x30, 0x20, 0x10, 255}}},
        {{"--alpha", "ignore"}, {{0x10, 0x20, 0x40, 255}, {0x30, 0x20, 0x10, 255}}},
        {{"--alpha", "use"}, {{0x10, 0x20, 0x40, 0x80}, {0x30, 0x20, 0x10, 0}}},
        {{"--alpha", "premultiplied"}, {{32, 64, 128, 0x80}, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.empty() ? "no --alpha" : c.extra[1]);
        std::vector<std::string> args{"render", path, out};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ProgramResult result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        const auto png = read_png(out);
        ASSERT_TRUE(png);
        EXPECT_EQ(png->at(0, 0), c.pixels[0]);
        EXPECT_EQ(png->at(1, 0), c.pixels[1]);
    }
    // The last good run left its picture here, which would hide whether the wrong name wrote one.
    std::filesystem::remove(out);
    const ProgramResult wrong = run({"render", path, out, "--alpha", "straight"});
    // A usage error is 2, apart from the 1 of a picture that cannot be rendered.
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("is not auto, ignore, use or premultiplied"), std::string::npos)
        << wrong.err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace pelscan
