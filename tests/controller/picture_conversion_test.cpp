// Conversions of every good and questionable picture of the collection into
// every form that can hold it: the new file decodes to the same picture and
// the check finds nothing wrong with it. And the forms that cannot hold a
// picture refuse it, with nothing made.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bitmap/decoding/rgba_word.hpp"
#include "bitmap/files/file_access.hpp"
#include "controller/picture_conversion.hpp"
#include "conversions/source_picture.hpp"
#include "support/bmp_writer.hpp"
#include "support/colour_word.hpp"
#include "support/embedded_streams.hpp"

namespace pelscan {
namespace {

using testing::colour_word;

// The name is both the text of a failure trace and the key of the tally in the collection test.
// Two entries with the same name would share one count, and a form that holds no picture could
// then hide behind the other.
struct NamedForm {
    const char* name;
    FormRequest request;
};

// An argument left as std::nullopt stays unset in the request, which is not the same as
// FormCompression::none: "info 24" leaves the compression open, "info 16" states it. drop_alpha
// and reduce are not set here, so a picture that does not fit such a form is expected to be
// refused as lossy.
FormRequest form(std::optional<FormHeader> header, std::optional<int> bits,
                 std::optional<FormCompression> compression = std::nullopt,
                 std::optional<ChannelBits> masks = std::nullopt, bool top_down = false) {
    FormRequest r;
    r.header = header;
    r.bits = bits;
    r.compression = compression;
    r.masks = masks;
    r.top_down = top_down;
    return r;
}

// A form added here also needs a picture in the collection that it can hold without loss, because
// the collection test ends by requiring a count above zero for its name.
std::vector<NamedForm> every_form() {
    using H = FormHeader;
    using C = FormCompression;
    FormRequest compatible;
    compatible.compatible = true;
    // Copied after compatible is set, so this request carries both flags.
    FormRequest smallest = compatible;
    smallest.smallest = true;
    return {
        {"default", {}},
        {"compatible", compatible},
        {"compatible smallest", smallest},
        {"core 1", form(H::core, 1)},
        {"core 4", form(H::core, 4)},
        {"core 8", form(H::core, 8)},
        {"core 24", form(H::core, 24)},
        {"os2 1", form(H::os2, 1)},
        {"os2 8", form(H::os2, 8)},
        {"os2 24", form(H::os2, 24)},
        {"os2 rle4", form(H::os2, 4, C::rle)},
        {"os2 rle8", form(H::os2, 8, C::rle)},
        {"os2 huffman", form(H::os2, 1, C::huffman)},
        {"info 1", form(H::info, 1)},
        {"info 2", form(H::info, 2)},
        {"info 4", form(H::info, 4)},
        {"info 8", form(H::info, 8)},
        {"info 8 top-down", form(H::info, 8, C::none, std::nullopt, true)},
        {"info rle4", form(H::info, 4, C::rle)},
        {"info rle8", form(H::info, 8, C::rle)},
        {"info 16", form(H::info, 16, C::none)},
        {"info 16 565", form(H::info, 16, C::bitfields, kMasks565)},
        {"info 16 4444 alphabitfields",
         form(H::info, 16, C::alphabitfields, ChannelBits{4, 4, 4, 4})},
        {"info 24", form(H::info, 24)},
        {"info 24 top-down", form(H::info, 24, C::none, std::nullopt, true)},
        {"info 32", form(H::info, 32, C::none)},
        {"info 32 bitfields", form(H::info, 32, C::bitfields, kMasks888)},
        {"info 32 alphabitfields", form(H::info, 32, C::alphabitfields, kMasks8888)},
        {"v4 8", form(H::v4, 8)},
        {"v4 16 5551", form(H::v4, 16, C::bitfields, ChannelBits{5, 5, 5, 1})},
        {"v4 32 8888", form(H::v4, 32, C::bitfields, kMasks8888)},
        {"v4 32 10.10.10.2", form(H::v4, 32, C::bitfields, ChannelBits{10, 10, 10, 2})},
        {"v5 24", form(H::v5, 24)},
        {"v5 32 8888 top-down", form(H::v5, 32, C::bitfields, kMasks8888, true)},
    };
}

// Looks directly in the two folders, not in folders below them, and takes the extension in lower
// case only. A missing folder makes directory_iterator throw, so an empty result means that the
// folders exist but hold no .bmp file.
std::vector<std::filesystem::path> suite_pictures() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"g", "q"}) {
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(PELSCAN_BMPSUITE_DIR) / folder)) {
            if (entry.path().extension() == ".bmp") files.push_back(entry.path());
        }
    }
    // The directory order is unspecified; sorting makes the run, and the first failure reported,
    // the same from one machine to another.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads each picture once and converts that one reading into the whole list of forms. A form has
// two acceptable ends: converted with the same pixels, or lossy with no bytes.
TEST(PictureConversion, EverySuitePictureInEveryFormThatHoldsIt) {
    const std::vector<std::filesystem::path> files = suite_pictures();
    ASSERT_FALSE(files.empty()) << "no pictures under " << PELSCAN_BMPSUITE_DIR;
    std::map<std::string, int> written;
    for (const std::filesystem::path& path : files) {
        const std::vector<std::uint8_t> input = read_whole_file(path.string());
        const SourcePicture source = read_source_picture(input);
        // A picture that cannot be read adds nothing to the tally, so it cannot help a form to
        // pass the final count.
        if (!source.readable()) continue;
        for (const NamedForm& f : every_form()) {
            const ConversionResult result = convert_picture(source, f.request);
            SCOPED_TRACE(path.filename().string() + " as " + f.name);
            // These two outcomes are wrong for any picture and form, so they stop the test at once
            // instead of passing for a refusal below.
            ASSERT_NE(result.outcome, ConversionOutcome::not_proven);
            ASSERT_NE(result.outcome, ConversionOutcome::mistake);
            if (result.outcome != ConversionOutcome::converted) {
                EXPECT_EQ(result.outcome, ConversionOutcome::lossy);
                EXPECT_TRUE(result.bytes.empty());
                continue;
            }
            ++written[f.name];
            // No request in the list permits a change, so a converted result has to be lossless as
            // well.
            EXPECT_TRUE(result.lossless());
            // Decoded again here, apart from the conversion's own proof.
            const DecodedImage back = decode_bmp(result.bytes);
            ASSERT_TRUE(back.decoded);
            ASSERT_EQ(back.width, source.image.width);
            ASSERT_EQ(back.height, source.image.height);
            // The sizes are asserted equal first, so index i means the same position in both
            // images. This also tests the top-down forms: rows decoded in the wrong order would
            // differ here.
            for (std::size_t i = 0; i < back.pixel_count(); ++i) {
                ASSERT_EQ(colour_word(back, i), colour_word(source.image, i)) << "pixel " << i;
            }
            for (const Finding& finding : check_bmp(result.bytes).findings) {
                // Skipped whatever its severity, since "info 2" asks for such a file on purpose.
                // Other findings may be no more than informational.
                if (finding.code == FindingCode::unusual_bit_count) continue;  // 2-bit pixels
                EXPECT_EQ(finding.kind().severity, Severity::info) << finding.kind().name;
            }
        }
    }
    // Each form holds some picture of the collection.
    for (const NamedForm& f : every_form()) EXPECT_GT(written[f.name], 0) << f.name;
}

// Passes the raw file bytes with an empty request, so the conversion itself must recognise the PNG
// and choose the form.
TEST(PictureConversion, APngFileIsAPicture) {
    const ConversionResult result = convert_picture(testing::kPng2x1, {});
    ASSERT_EQ(result.outcome, ConversionOutcome::converted);
    EXPECT_TRUE(result.png);
    // Two colours fit a palette indexed by one bit, as 2^1 = 2.
    EXPECT_EQ(result.choice.form.bits, 1);  // red and blue
    const DecodedImage back = decode_bmp(result.bytes);
    EXPECT_EQ(colour_word(back, 0), rgba_word(255, 0, 0, 255));
    EXPECT_EQ(colour_word(back, 1), rgba_word(0, 0, 255, 255));
}

// Covers two kinds of failure: a PNG that is recognised but not decoded, so png is still true, and
// four bytes that begin like a BMP but end before its headers.
TEST(PictureConversion, WhatCannotBeReadIsSaidAndNothingIsMade) {
    ConversionResult result = convert_picture(testing::kPngHuge, {});
    EXPECT_EQ(result.outcome, ConversionOutcome::unreadable);
    EXPECT_TRUE(result.png);
    EXPECT_TRUE(result.bytes.empty());
    result = convert_picture(testing::Bytes{'B', 'M', 0, 0}, {});
    EXPECT_EQ(result.outcome, ConversionOutcome::unreadable);
    EXPECT_EQ(result.decoded.outcome, DecodeOutcome::no_headers);
    EXPECT_TRUE(result.bytes.empty());
}

// Converts one file four times, setting one more permission after each refusal. The refusal names
// the loss, and the permitted conversion reports how many pixels it altered.
TEST(PictureConversion, DropAlphaAndReduceCountThePixelsTheyChange) {
    // Four pixels: opaque white, half-transparent red, opaque (1, 2, 3), opaque (8, 8, 8).
    testing::BmpFields bmp;
    bmp.width = 4;
    bmp.height = 1;
    bmp.bits = 32;
    bmp.header_size = 124;
    bmp.compression = 3;
    bmp.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // The masks place blue in the lowest byte and alpha in the highest, so the bytes run blue,
    // green, red, alpha: 0, 0, 255, 128 is the half-transparent red and 3, 2, 1, 255 is (1, 2, 3).
    bmp.pixels = {255, 255, 255, 255, 0, 0, 255, 128, 3, 2, 1, 255, 8, 8, 8, 255};
    const testing::Bytes file = testing::make_bmp(bmp);

    FormRequest to_24;
    to_24.bits = 24;
    ConversionResult result = convert_picture(file, to_24);
    EXPECT_EQ(result.outcome, ConversionOutcome::lossy);
    EXPECT_EQ(result.choice.loss.kind, LossKind::alpha);
    // Just the red pixel has an alpha below 255.
    EXPECT_EQ(result.choice.loss.count, 1);
    to_24.drop_alpha = true;
    result = convert_picture(file, to_24);
    ASSERT_EQ(result.outcome, ConversionOutcome::converted);
    EXPECT_EQ(result.changed_pixels, 1);
    // A converted outcome alone does not mean that the picture is unchanged; lossless() tells the
    // two apart.
    EXPECT_FALSE(result.lossless());

    FormRequest to_555;
    to_555.bits = 16;
    to_555.compression = FormCompression::none;
    // Alpha is permitted to go from the start, so that the refusal below is about the colour
    // levels and not about alpha again.
    to_555.drop_alpha = true;
    result = convert_picture(file, to_555);
    EXPECT_EQ(result.choice.loss.kind, LossKind::channel_levels);
    to_555.reduce = true;
    result = convert_picture(file, to_555);
    ASSERT_EQ(result.outcome, ConversionOutcome::converted);
    // The red pixel loses its alpha and (1, 2, 3) goes to the nearest 5-bit
    // levels; (8, 8, 8) is on them already.
    EXPECT_EQ(result.changed_pixels, 2);
    const DecodedImage back = decode_bmp(result.bytes);
    EXPECT_EQ(colour_word(back, 0), rgba_word(255, 255, 255, 255));
    // Five bits give steps of 255 / 31, about 8.2, so the lowest levels are 0 and 8. 1, 2 and 3
    // are nearer to 0, while 8 is level 1 and comes back as 8.
    EXPECT_EQ(colour_word(back, 2), rgba_word(0, 0, 0, 255));
    EXPECT_EQ(colour_word(back, 3), rgba_word(8, 8, 8, 255));
}

}  // namespace
}  // namespace pelscan
