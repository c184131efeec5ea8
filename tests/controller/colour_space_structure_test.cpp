// The structure window's colour space: its 色空間 group for each kind of
// colour space, the ICC プロファイル group that names the profile's bytes in
// the バイト tab, and the 色管理 picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "controller/byte_view_texts.hpp"
#include "controller/structure_model_builder.hpp"
#include "support/bmp_writer.hpp"
#include "support/icc_fixtures.hpp"
#include "support/report_fixtures.hpp"
#include "texts/messages.hpp"

namespace pelscan {
namespace {

using testing::Bytes;

// Builds BMP bytes in memory, gives them to build_structure_model and compares the model's groups,
// fields and pictures with values known beforehand. The lookups work in two steps: group_named
// finds a group by its title, and value_of then reads a field of that group. A missing group comes
// back as null, which the tests assert on before they follow the pointer. The files with a profile
// come from embedding, and the byte offsets tested are counted from where that profile starts.
const StructureGroup* group_named(const StructureModel& model, std::string_view title) {
    for (const StructureGroup& group : model.groups) {
        if (group.title == title) return &group;
    }
    return nullptr;
}

// A field that is not there gives "(none)", so the comparison fails with a readable text and the
// remaining lines are still compared.
std::string value_of(const StructureGroup& group, std::string_view name) {
    for (const StructureField& field : group.fields) {
        if (field.name == name) return field.value;
    }
    return "(none)";
}

// The 124-byte header is the one with fields for a profile's offset and size; the 108-byte one has
// endpoints and gammas but no place for a profile.
Bytes embedding(const Bytes& profile, std::uint32_t cs_type) {
    Bytes bytes = testing::with_header_size(124);
    testing::append_profile(bytes, profile, cs_type);
    return bytes;
}

TEST(ColourSpaceStructure, EachKindOfColourSpaceHasItsLines) {
    // A hex escape runs on as long as hex digits follow. Here t and the dot end the two escapes; a
    // letter from a to f in their place would be swallowed.
    const std::string name = "C:\\\xE9t\xE9.icc";  // Windows-1252 e-acute
    Bytes calibrated = testing::with_header_size(108);
    testing::put_calibrated(calibrated, testing::kSrgbPrimaries[0], testing::kSrgbPrimaries[1],
                            testing::kSrgbPrimaries[2], 2.2);
    struct Case {
        const char* what;
        Bytes bytes;
        // Label and expected text. Fields of the group that are not listed here are not compared.
        // In the linked case the name's single byte E9 is expected as the UTF-8 pair C3 A9.
        std::vector<std::pair<std::string_view, std::string>> lines;
    } cases[] = {
        {"sRGB", testing::with_header_size(124), {{messages::kColourSpaceName, "sRGB"}}},
        {"calibrated",
         calibrated,
         {{messages::kColourSpaceName, std::string(messages::kColourSpaceCalibrated)},
          {messages::kEndpointRed, "x 0.6401 y 0.3300"},  // 0.4124 / 0.6443
          {messages::kEndpointBlue, "x 0.1500 y 0.0600"},
          {messages::kGammas, "2.2000 2.2000 2.2000"}}},
        {"linked",
         embedding(Bytes(name.begin(), name.end() + 1), 0x4C494E4B),
         {{messages::kColourSpaceName, std::string(messages::kColourSpaceLinked)},
          {messages::kLinkedFile, "C:\\\xC3\xA9t\xC3\xA9.icc"}}},
        {"embedded",
         embedding(testing::srgb_profile(), 0x4D424544),
         {{messages::kColourSpaceName, std::string(messages::kColourSpaceEmbedded)},
          {messages::kProfileDeviceClass, "mntr"},
          {messages::kProfileColourSpace, "RGB "}}},
    };
    for (const Case& c : cases) {
        const StructureModel model = build_structure_model(c.bytes, "a.bmp");
        const StructureGroup* group = group_named(model, messages::kGroupColourSpace);
        // Must stop the test, because the group is dereferenced in the loop below; a wrong value
        // there is just noted and the loop goes on.
        ASSERT_NE(group, nullptr) << c.what;
        for (const auto& [label, value] : c.lines) {
            EXPECT_EQ(value_of(*group, label), value) << c.what << ": " << label;
        }
    }
    // The group has to be absent here, not present with empty lines.
    const StructureModel plain = build_structure_model(make_bmp(testing::clean_8bit()), "a.bmp");
    EXPECT_EQ(group_named(plain, messages::kGroupColourSpace), nullptr);
}

TEST(ColourSpaceStructure, TheByteTabNamesTheProfilesOwnFields) {
    const Bytes profile = testing::srgb_profile();
    const Bytes bytes = embedding(profile, 0x4D424544);
    // The profile is the last thing in the file, so its start is the file size less its own
    // length. Data appended after it would shift every offset below.
    const auto at = static_cast<std::int64_t>(bytes.size() - profile.size());
    const StructureModel model = build_structure_model(bytes, "a.bmp");
    ASSERT_NE(group_named(model, messages::kGroupIccProfile), nullptr);
    // An ICC profile has a 128-byte header, a four-byte tag count, then twelve bytes per tag, so
    // 132 + 12 is the start of the second entry, tag[1]. Offset 13 is the second byte of the
    // device class, which begins at 12: a byte inside a field must find that field too.
    const struct {
        std::int64_t offset;
        const char* field;
    } cases[] = {
        {at, "ICC profile size"},    {at + 13, "ICC device class"},  {at + 36, "ICC signature"},
        {at + 128, "ICC tag count"}, {at + 132 + 12, "ICC tag[1] "},
    };
    for (const auto& c : cases) {
        const StructureField* field = field_of_byte(model, c.offset);
        ASSERT_NE(field, nullptr) << c.field;
        // Searching backwards from position 0 can match nowhere but at the start, so this is a
        // prefix test and the name may go on after it.
        EXPECT_EQ(field->name.rfind(c.field, 0), 0U) << field->name;
    }
}

// A linear level as sRGB encodes it: 12.92 l or 1.055 l^(1/2.4) - 0.055.
int srgb_encoded(int level) {
    // Of the byte levels just 0 takes the linear branch, since 1 / 255 is about 0.0039. Level 1
    // gives 255 * 0.0498 = 12.7, rounded to 13.
    const double l = level / 255.0;
    return static_cast<int>(
        std::lround(255 * (l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055)));
}

TEST(ColourSpaceStructure, ColourManagedPictureConvertsTheColourTable) {
    // The file's red is sRGB's green and the other way round, with gamma 1:
    // converted, each entry's red and green swap places and every channel is
    // sRGB-encoded.
    testing::BmpFields bmp = testing::clean_8bit();
    bmp.header_size = 124;
    Bytes bytes = make_bmp(bmp);
    // Green's endpoint goes in red's place and red's in green's; blue stays. The call writes into
    // the finished bytes, so the header must already have its 124 bytes.
    testing::put_calibrated(bytes, testing::kSrgbPrimaries[1], testing::kSrgbPrimaries[0],
                            testing::kSrgbPrimaries[2], 1.0);
    const StructureModel model = build_structure_model(bytes, "a.bmp");
    ASSERT_TRUE(model.image && model.colour_managed_image);
    for (std::size_t i = 0; i < model.image->pixel_count(); ++i) {
        const auto stored = model.image->colour(i);
        const auto managed = model.colour_managed_image->colour(i);
        // Managed red is held against stored green, and the next line does the reverse. One level
        // of difference is allowed for rounding in the conversion.
        EXPECT_LE(std::abs(managed[0] - srgb_encoded(stored[1])), 1) << i;
        EXPECT_LE(std::abs(managed[1] - srgb_encoded(stored[0])), 1) << i;
        EXPECT_LE(std::abs(managed[2] - srgb_encoded(stored[2])), 1) << i;
        // Alpha is not a colour: it must come through exactly, without the sRGB curve.
        EXPECT_EQ(managed[3], stored[3]);
    }
    // This is the file listed as sRGB in the first test: with nothing to convert, the model has no
    // second picture rather than a copy of the first.
    EXPECT_EQ(build_structure_model(testing::with_header_size(124), "a.bmp").colour_managed_image,
              nullptr);
}

}  // namespace
}  // namespace pelscan
