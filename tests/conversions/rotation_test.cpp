/*
 * These tests rotate whole BMP files through the controller: open a picture, put the angle into
 * the view as text, call rotate and read the rotation file back. Expected pixels come from
 * hand-worked mappings or from the plain reference rotation. After a turn the rotation file and
 * the preview hold the result, while the working copy holds the picture that went into it, and
 * this is what lets commands chain. Headers, colour table and row padding must come through
 * untouched.
 */
#include "conversions/rotation.hpp"

#include <gtest/gtest.h>

#include "support/controller_fixture.hpp"
#include "support/rotation_oracle.hpp"

namespace pelscan {
namespace {

using testing::Bytes;
using testing::ControllerTest;
using testing::PixelIndexMatrix;
using testing::rotate_matrix_reference;

// Indices 10 * y + x, so every pixel names where it came from.
Bytes numbered(int width, int height) {
    Bytes indices;
    for (int y = 0; y < height; ++y) {
        // Each pixel has its own index only up to a width of 10; at 11, pixel (10, 0) and pixel
        // (0, 1) would both be 10.
        for (int x = 0; x < width; ++x) indices.push_back(static_cast<std::uint8_t>(10 * y + x));
    }
    return indices;
}

PixelIndexMatrix matrix_of(const Bytes& bytes) {
    return testing::pixel_matrix_of(bytes);
}

// The centre is half the size: 5 gives 2.5 and goes to 2, while 7 gives 3.5 and goes to 4. The
// hand-worked pictures below depend on this choice.
TEST(RotationCentre, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(rotation_centre(5), 2);
    EXPECT_EQ(rotation_centre(7), 4);
    EXPECT_EQ(rotation_centre(640), 320);
    EXPECT_EQ(rotation_centre(3), 2);
    EXPECT_EQ(rotation_centre(1), 0);
    EXPECT_EQ(rotation_centre(0x7FFFFFFF), 0x40000000);  // beyond 16 bits
}

TEST_F(ControllerTest, QuarterTurnOfEightByEight) {
    const Bytes source = testing::make_8bit_bmp(8, 8, numbered(8, 8));
    open_bytes(source);
    view.angle = "90";
    controller.rotate();
    const PixelIndexMatrix s = matrix_of(source);
    const PixelIndexMatrix d = matrix_of(testing::read_bytes(rotation_file()));
    // The centre is (4, 4), and target (x, y) reads source (y, 8 - x). Pixel (1, 0) therefore
    // takes source (0, 7), index 70. Column 0 would need row 8 and stays 0, and source row 0
    // appears nowhere.
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(d.at(0, y), 0) << y;  // no source row 8
        for (int x = 1; x < 8; ++x) EXPECT_EQ(d.at(x, y), s.at(y, 8 - x)) << x << "," << y;
        EXPECT_EQ(d.at(7, y), s.at(y, 1));
    }
}

TEST_F(ControllerTest, FortyFiveDegreesOnAWidthFivePicture) {
    // Worked out by hand from the mapping, rows of 5 pixels padded to 8 bytes.
    const Bytes source = testing::make_8bit_bmp(5, 3, numbered(5, 3), 0xEE);
    // The centre is (2, 2). Target (3, 0) lies 1 right and 2 up from it and maps to about (1.29,
    // -0.12), which rounds to source (1, 0), index 1. Target (4, 0) maps to row -0.83, rounds to
    // -1 and is left 0.
    open_bytes(source);
    view.angle = "45";
    controller.rotate();
    const Bytes turned = testing::read_bytes(rotation_file());
    const std::size_t pixels = bmp::kHeadersSize + 256 * bmp::kColourEntrySize;
    EXPECT_EQ(Bytes(turned.begin() + pixels, turned.end()),
              (Bytes{0, 10, 11, 1,  0,  0xEE, 0xEE, 0xEE,  //
                     0, 21, 11, 12, 3,  0xEE, 0xEE, 0xEE,  //
                     0, 0,  22, 13, 13, 0xEE, 0xEE, 0xEE}));
}

TEST_F(ControllerTest, NoAngleGivesTheSourceUnchanged) {
    // Text that does not start with a number counts as angle 0, so all three must give back the
    // file byte for byte.
    for (const char* angle : {"0", "abc", ""}) {
        const Bytes source = testing::make_8bit_bmp(6, 5, numbered(6, 5));
        open_bytes(source);
        view.angle = angle;
        controller.rotate();
        EXPECT_EQ(testing::read_bytes(rotation_file()), source) << angle;
        EXPECT_EQ(testing::read_bytes(working_copy()), source) << angle;
    }
}

TEST_F(ControllerTest, AngleTextStopsAtTheFirstLetter) {
    const Bytes source = testing::make_8bit_bmp(9, 7, numbered(9, 7));
    open_bytes(source);
    view.angle = "30x";
    controller.rotate();
    const Bytes by_text = testing::read_bytes(rotation_file());
    const PixelIndexMatrix expected =
        rotate_matrix_reference(matrix_of(source).view(), 30, nullptr);
    EXPECT_EQ(matrix_of(by_text).indices, expected.indices);
    // Makes sure the comparison above means something: were the text read as 0, the result would
    // be the source, and this shows that the source differs.
    EXPECT_NE(expected.indices, matrix_of(source).indices);
}

TEST_F(ControllerTest, RotationShowsTheResultAndCommandsChain) {
    const Bytes source = testing::make_8bit_bmp(8, 8, numbered(8, 8));
    const std::string opened = open_bytes(source);
    view.angle = "45";
    controller.rotate();
    const Bytes once = testing::read_bytes(rotation_file());
    EXPECT_EQ(controller.preview().bytes, once);
    EXPECT_EQ(view.shown.bytes, once);
    controller.rotate();  // turns the turned picture again
    // The expectation starts from the first result and not from a single turn by 90, since each
    // turn rounds to whole pixels and loses corners.
    const PixelIndexMatrix twice = rotate_matrix_reference(matrix_of(once).view(), 45, nullptr);
    EXPECT_EQ(matrix_of(testing::read_bytes(rotation_file())).indices, twice.indices);
    EXPECT_EQ(testing::read_bytes(working_copy()), once);
    EXPECT_EQ(testing::read_bytes(opened), source);
}

TEST_F(ControllerTest, RotationCaptionsEndAtTheLastRow) {
    open_bytes(testing::make_8bit_bmp(2, 480, Bytes(960, 1)));
    controller.rotate();
    std::vector<std::string> captions;
    // The view records its calls in order, and only the progress texts matter here. One is
    // expected per row, counted from 0, so 480 rows end at 479.
    for (const auto& call : view.calls) {
        if (call.op == "set_progress_text") captions.push_back(call.text);
    }
    ASSERT_EQ(captions.size(), 480u);
    EXPECT_EQ(captions.front(), " 0/ 479");
    EXPECT_EQ(captions[200], " 200/ 479");
    EXPECT_EQ(captions.back(), " 479/ 479");
}

TEST_F(ControllerTest, RotationOfAV5FileTouchesOnlyThePixels) {
    testing::BmpFields fields;
    fields.width = 6;
    fields.height = 6;
    fields.header_size = 124;
    fields.palette = testing::sample_palette(256);
    fields.pixels = testing::pad_rows(numbered(6, 6), 6, 6, 8, 0xEE);
    Bytes source = testing::make_bmp(fields);
    // The header covers bytes 14 to 137, so this byte lies in the part that a 40-byte header does
    // not have. A rewrite of the header in the shorter form would lose it.
    source[120] = 0x5A;  // inside the V5 header
    open_bytes(source);
    view.angle = "180";
    controller.rotate();
    const Bytes turned = testing::read_bytes(rotation_file());
    // Asserted first, because the comparisons below index both files by the same offsets.
    ASSERT_EQ(turned.size(), source.size());
    const std::size_t pixels = bmp::kFileHeaderSize + 124 + 256 * bmp::kColourEntrySize;
    EXPECT_TRUE(std::equal(turned.begin(), turned.begin() + pixels, source.begin()));
    for (int y = 0; y < 6; ++y) {
        // Six pixels are padded to 8 bytes, so bytes 6 and 7 of each row are filler and must keep
        // 0xEE.
        const std::size_t row = pixels + 8 * y;
        EXPECT_EQ(turned[row + 6], 0xEE);
        EXPECT_EQ(turned[row + 7], 0xEE);
    }
    // Guards against a rotation that did nothing, which would pass the checks above. Around centre
    // (3, 3), target (1, 1) now holds 55 from source (5, 5) where it held 11.
    EXPECT_NE(Bytes(turned.begin() + pixels, turned.end()),
              Bytes(source.begin() + pixels, source.end()));
}

}  // namespace
}  // namespace pelscan
