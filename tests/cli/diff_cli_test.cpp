// pelscan-cli diff, run as the real program: its report of small pairs that
// differ in one way each, its exit status, its JSON, and its picture of the
// differences.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "cli/cli_fixture.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan::testing {
namespace {

// clean_8bit's picture (4 x 2, indices 3 2 1 0 over 0 1 2 3) as 24-bit pixels.
BmpFields clean_as_24bit() {
    // Width and height are left at their defaults, which must stay 4 x 2 for the diff to report no
    // change of size.
    const std::vector<ColourEntry> table = sample_palette(4);
    BmpFields bmp;
    bmp.bits = 24;
    // Stored order is kept, so the bottom row still comes first. Three bytes of each entry are
    // copied, blue, green and red, and the reserved fourth is dropped. A row is 4 * 3 = 12 bytes
    // and needs no padding.
    for (const std::uint8_t index : clean_8bit().pixels) {
        bmp.pixels.insert(bmp.pixels.end(), table[index].begin(), table[index].begin() + 3);
    }
    return bmp;
}

// The first file is clean_8bit in every case; b is the second one.
struct DiffCase {
    const char* name;
    BmpFields b;
    int status;
    std::string report;  // after the first line
};

std::vector<DiffCase> diff_cases() {
    BmpFields field = clean_8bit();
    field.x_pels = 3780;
    BmpFields entry = clean_8bit();
    // Entries are blue, green, red, reserved, so this is pure red. Against #01FD02 red moves by
    // 254, green by 253 and blue by 2, hence the 254 in the report. Index 2 is used at 1,0 and at
    // 2,1, which gives the 2x2 box.
    entry.palette[2] = {0, 0, 255, 0};
    BmpFields pixel = clean_8bit();
    pixel.pixels[0] = 1;  // the bottom row's first pixel
    BmpFields taller = clean_8bit();
    taller.height = 3;
    // Rows are compared from the top of the picture down, so the added bottom row lies outside the
    // compared 4 x 2 even though its bytes come first in the file.
    taller.pixels = {1, 1, 1, 1, 0, 1, 2, 3, 3, 2, 1, 0};  // a new bottom row
    BmpFields top_down = clean_8bit();  // the same picture, rows stored top row first
    top_down.height = -2;
    // The stored bytes are in another order than in the first file, yet no pixel differs: the
    // comparison goes by place in the picture. The changed height field alone makes the status 1.
    top_down.pixels = {3, 2, 1, 0, 0, 1, 2, 3};
    BmpFields padding = clean_8bit();
    padding.width = 3;
    // A row of 3 indices is padded to 4 bytes, so 0xEE is padding and the image size stays 8. The
    // first three pixels of each row match the wider picture.
    padding.pixels = {0, 1, 2, 0xEE, 3, 2, 1, 0xEE};
    // The 24-bit copy has no bfSize line because both files are 78 bytes: 54 + 16 of table + 8 of
    // pixels against 54 + 24 of pixels.
    return {
        {"identical", clean_8bit(), 0, "  pixels: 0 of 8 differ\n"},
        {"one field", field, 1,
         "  field biXPelsPerMeter at 38: 2835 -> 3780\n"
         "  pixels: 0 of 8 differ\n"},
        {"one table entry", entry, 1,
         "  colour 2: #01FD02 -> #FF0000\n"
         "  pixels: 2 of 8 differ, box 1,0 2x2, largest channel difference 254\n"
         "  pixel 1,0: #01FD02 -> #FF0000\n"
         "  pixel 2,1: #01FD02 -> #FF0000\n"},
        {"one pixel", pixel, 1,
         "  pixels: 1 of 8 differ, box 0,1 1x1, largest channel difference 1\n"
         "  pixel 0,1: #00FF00 -> #00FE01\n"},
        {"taller", taller, 1,
         "  field bfSize at 2: 78 -> 82\n"
         "  field biHeight at 22: 2 -> 3\n"
         "  field biSizeImage at 34: 8 -> 12\n"
         "  region pixels: 70-78 -> 70-82\n"
         "  picture: 4 x 2 -> 4 x 3, compared 4 x 2\n"
         "  pixels: 0 of 8 differ\n"},
        {"top-down copy", top_down, 1,
         "  field biHeight at 22: 2 -> -2\n"
         "  pixels: 0 of 8 differ\n"},
        {"24-bit copy", clean_as_24bit(), 1,
         "  field bfOffBits at 10: 70 -> 54\n"
         "  field biBitCount at 28: 8 -> 24\n"
         "  field biSizeImage at 34: 8 -> 24\n"
         "  field biClrUsed at 46: 4 -> 0\n"
         "  region colour_table: 54-70 -> none\n"
         "  region pixels: 70-78 -> 54-78\n"
         "  colour table: 4 entries -> 0 entries\n"
         "  pixels: 0 of 8 differ\n"},
        {"narrower with other padding", padding, 1,
         "  field biWidth at 18: 4 -> 3\n"
         "  picture: 4 x 2 -> 3 x 2, compared 3 x 2\n"
         "  pixels: 0 of 6 differ\n"},
    };
}

class DiffCliTest : public CliTest {};

TEST_F(DiffCliTest, ReportsEachKindOfDifference) {
    const std::string a = file_with(make_bmp(clean_8bit()), "a.bmp");
    for (const DiffCase& c : diff_cases()) {
        SCOPED_TRACE(c.name);
        const std::string b = file_with(make_bmp(c.b), "b.bmp");
        const ProgramResult result = run({"diff", a, b});
        // Status follows the files, not the picture: equal pixels with a differing field still
        // give 1.
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(result.out,
                  a + " -> " + b + (c.status == 0 ? ": same\n" : ": different\n") + c.report);
    }
}

TEST_F(DiffCliTest, OnlyPaddingBytesDiffer) {
    BmpFields a_fields = clean_8bit();
    a_fields.width = 3;
    a_fields.pixels = {0, 1, 2, 0xEE, 3, 2, 1, 0xEE};
    BmpFields b_fields = a_fields;
    // Byte 3 of the pixel data is the padding of the first stored row. The data starts at 70, so
    // the difference is reported at 73.
    b_fields.pixels[3] = 0;
    const std::string a = file_with(make_bmp(a_fields), "a.bmp");
    const std::string b = file_with(make_bmp(b_fields), "b.bmp");
    const ProgramResult result = run({"diff", a, b});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, a + " -> " + b +
                              ": different\n"
                              "  pixels: 0 of 6 differ\n"
                              "  other bytes: 1 differ, first at 73\n");
}

TEST_F(DiffCliTest, LimitAndJson) {
    BmpFields entry = clean_8bit();
    entry.palette[2] = {0, 0, 255, 0};
    const std::string a = file_with(make_bmp(clean_8bit()), "a.bmp");
    const std::string b = file_with(make_bmp(entry), "b.bmp");
    // The limit shortens the list of pixels, not the count: two differ, one is printed and the
    // rest become a line saying how many more.
    const ProgramResult limited = run({"diff", a, b, "--limit", "1"});
    EXPECT_EQ(limited.status, 1);
    EXPECT_NE(limited.out.find("  pixel 1,0: #01FD02 -> #FF0000\n  ... and 1 more\n"),
              std::string::npos)
        << limited.out;
    // Here an option stands before the files. The JSON keeps differing at 2 and the box at its
    // full size while its first list stops at one pixel.
    const ProgramResult json = run({"diff", "--json", a, b, "--limit", "1"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out, "{\"a\":\"" + a + "\",\"b\":\"" + b +
                            "\",\"schema\":1,\"same\":false,\"files\":{"
                            "\"a\":{\"header\":\"BITMAPINFOHEADER\",\"header_size\":40,\"size\":78,"
                            "\"colour_table\":4,\"picture\":[4,2]},"
                            "\"b\":{\"header\":\"BITMAPINFOHEADER\",\"header_size\":40,\"size\":78,"
                            "\"colour_table\":4,\"picture\":[4,2]}},"
                            "\"fields\":[],\"regions\":[],"
                            "\"palette\":[{\"index\":2,\"a\":\"#01FD02\",\"b\":\"#FF0000\"}],"
                            "\"pixels\":{\"compared\":8,\"differing\":2,\"box\":[1,0,2,2],"
                            "\"max_channel_delta\":254,"
                            "\"first\":[{\"x\":1,\"y\":0,\"a\":\"#01FD02\",\"b\":\"#FF0000\"}]},"
                            "\"other_bytes\":null}\n");
}

TEST_F(DiffCliTest, UndefinedPixelsAreTheirOwnKind) {
    // The second file ends inside its top row: its last two pixels are undefined.
    Bytes cut = make_bmp(clean_8bit());
    // The top row is stored last as 3 2 1 0, so the cut takes indices 1 and 0, at x 2 and 3. An
    // undefined pixel has no channels to subtract, so both count as differing while the largest
    // channel difference stays 0.
    cut.resize(cut.size() - 2);
    const std::string a = file_with(make_bmp(clean_8bit()), "a.bmp");
    const std::string b = file_with(cut, "b.bmp");
    const ProgramResult result = run({"diff", a, b});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("  pixels: 2 of 8 differ, box 2,0 2x1, largest channel difference 0\n"
                              "  pixel 2,0: #00FE01 -> undefined\n"
                              "  pixel 3,0: #00FF00 -> undefined\n"),
              std::string::npos)
        << result.out;
    // Undefined against undefined is no difference, so a damaged file is still the same as itself.
    EXPECT_EQ(run({"diff", b, b}).status, 0);
}

struct PngPicture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Uses libpng's simplified reader, and any failure gives nullopt. The struct must be zeroed and
// carry the version before the first call, which fills in width and height.
std::optional<PngPicture> read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format. libpng then
    // converts whatever the file holds to 4 bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    PngPicture picture{image.width, image.height, {}};
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        return std::nullopt;
    }
    return picture;
}

TEST_F(DiffCliTest, PictureOfTheDifferencesPixelByPixel) {
    BmpFields entry = clean_8bit();
    entry.palette[2] = {0, 0, 255, 0};
    const std::string a = file_with(make_bmp(clean_8bit()), "a.bmp");
    const std::string b = file_with(make_bmp(entry), "b.bmp");
    const std::string png = files.file("d.png");
    EXPECT_EQ(run({"diff", a, b, "--png", png}).status, 1);
    const auto picture = read_png(png);
    ASSERT_TRUE(picture);
    // Both sizes are asserted so that the loop below stays inside the 4 * 8 = 32 bytes.
    ASSERT_EQ(picture->width, 4u);
    ASSERT_EQ(picture->height, 2u);
    // A's colours top row first: entries 3 2 1 0, then 0 1 2 3; the two pixels
    // of entry 2 are red, the rest grey at 170 + luma / 3.
    const std::uint8_t grey[4] = {
        static_cast<std::uint8_t>(170 + ((77 * 0 + 150 * 255 + 29 * 0) >> 8) / 3),
        static_cast<std::uint8_t>(170 + ((77 * 0 + 150 * 254 + 29 * 1) >> 8) / 3),
        0,
        static_cast<std::uint8_t>(170 + ((77 * 1 + 150 * 252 + 29 * 3) >> 8) / 3),
    };
    // This is also the order of the PNG's pixels, so i serves both arrays.
    const int indices[8] = {3, 2, 1, 0, 0, 1, 2, 3};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const std::uint8_t* px = &picture->rgba[4 * static_cast<std::size_t>(i)];
        if (indices[i] == 2) {
            // The channels are widened to int so that a failure prints numbers, not characters.
            // The extra parentheses keep the commas inside from splitting the macro's arguments.
            EXPECT_EQ((std::array<int, 4>{px[0], px[1], px[2], px[3]}),
                      (std::array<int, 4>{255, 0, 0, 255}));
        } else {
            // For entry 0, 150 * 255 = 38250, shifted right by 8 is 149, a third of that is 49,
            // and 170 + 49 = 219. The other two greys also come to 219. The highest luma, 255,
            // gives 170 + 85 = 255, so the sum fits a byte.
            const int g = grey[indices[i]];
            EXPECT_EQ((std::array<int, 4>{px[0], px[1], px[2], px[3]}),
                      (std::array<int, 4>{g, g, g, 255}));
        }
    }
}

TEST_F(DiffCliTest, TroubleWritesNothingAndLeavesTheInputs) {
    const std::string a = file_with(make_bmp(clean_8bit()), "a.bmp");
    const Bytes before = read_bytes(a);
    const std::string png = files.file("d.png");
    // For diff, 1 already means that the files differ, so trouble of any kind has to be 2.
    EXPECT_EQ(run({"diff", a, files.file("missing.bmp"), "--png", png}).status, 2);
    EXPECT_FALSE(std::filesystem::exists(png));
    // The picture would overwrite one of the files compared, so the run is refused and that file
    // keeps its bytes.
    EXPECT_EQ(run({"diff", a, a, "--png", a}).status, 2);
    EXPECT_EQ(read_bytes(a), before);
    EXPECT_EQ(run({"diff", a}).status, 2);
    // A file compared with itself would give 0, so the 2 here and below comes from the option.
    EXPECT_EQ(run({"diff", a, a, "--limit", "-1"}).status, 2);
    EXPECT_EQ(run({"diff", a, a, "--stat"}).status, 2);
}

}  // namespace
}  // namespace pelscan::testing
