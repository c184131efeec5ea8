// The colour space a V4 or V5 header declares, ICC profiles read without
// trusting them, and the conversion to sRGB from calibrated endpoints checked
// against conversions worked out by hand.
#include "bitmap/format/colour_space.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "bitmap/decoding/srgb_conversion.hpp"
#include "bitmap/format/icc_profile.hpp"
#include "support/bmp_writer.hpp"
#include "support/icc_fixtures.hpp"

namespace pelscan {
namespace {

using testing::Bytes;

// Each points at one row of the table, in the order red, green, blue, so that calibrated_bmp can
// be handed the rows in another order or an array of zeros instead.
constexpr const double* kSrgbRed = testing::kSrgbPrimaries[0];
constexpr const double* kSrgbGreen = testing::kSrgbPrimaries[1];
constexpr const double* kSrgbBlue = testing::kSrgbPrimaries[2];

// A 1 x 1 24-bit picture with a 108-byte header declaring calibrated RGB.
Bytes calibrated_bmp(const double* red, const double* green, const double* blue, double gamma) {
    // The header and pixel are built first and the endpoints and gamma then written over the
    // finished bytes. The four pixel bytes are one 24-bit pixel and the byte that pads its row to
    // a multiple of four. Found without a qualifier, make_bmp comes from the namespace of its
    // BmpFields argument.
    testing::BmpFields bmp;
    bmp.header_size = 108;
    bmp.bits = 24;
    bmp.width = 1;
    bmp.height = 1;
    bmp.pixels = {0, 0, 0, 0};
    Bytes bytes = make_bmp(bmp);
    testing::put_calibrated(bytes, red, green, blue, gamma);
    return bytes;
}

// Endpoints are stored as X, Y, Z and compared here as x = X / (X + Y + Z) and y = Y / (X + Y +
// Z). The gamma is stored in steps of 1/65536, about 0.000015, so 2.2 comes back slightly rounded
// but well within 0.0001.
TEST(ColourSpace, CalibratedEndpointsReadAsChromaticitiesAndGammas) {
    const Bytes bytes = calibrated_bmp(kSrgbRed, kSrgbGreen, kSrgbBlue, 2.2);
    const ColourSpace space = read_colour_space(read_bmp_layout(bytes));
    ASSERT_EQ(space.kind, ColourSpaceKind::calibrated);
    const double expected[3][2] = {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_TRUE(space.chromaticities[c].defined);
        EXPECT_NEAR(space.chromaticities[c].x, expected[c][0], 0.001) << c;
        EXPECT_NEAR(space.chromaticities[c].y, expected[c][1], 0.001) << c;
        EXPECT_NEAR(space.gammas[c], 2.2, 1e-4);
    }
    EXPECT_FALSE(space.endpoints_zero);
}

TEST(ColourSpace, ProfilePlaceIsCheckedAgainstTheFileSize) {
    testing::BmpFields bmp;
    bmp.header_size = 124;
    Bytes bytes = make_bmp(bmp);
    const auto size = static_cast<std::uint32_t>(bytes.size());
    // The file header takes 14 bytes, so 14 + n is byte n of the info header: 56 is the colour
    // space type, 112 the profile's place and 116 its length. The place counts from the start of
    // the info header, which is why the cases subtract 14 from the file size.
    testing::put_i32(bytes, 14 + 56, 0x4D424544);  // embedded
    struct Case {
        std::uint32_t data, length;
        bool in_file;
    } cases[] = {
        {size - 14 - 4, 4, true},         // the last four bytes
        {size - 14 - 4, 5, false},        // one past the end
        {0xFFFFFFFF, 0xFFFFFFFF, false},  // would wrap in 32 bits
        {0, 0, false},                    // no bytes at all
    };
    for (const Case& c : cases) {
        // The cast keeps the 32 bits as they are, so 0xFFFFFFFF is written as -1 and has to be
        // read back as unsigned.
        testing::put_i32(bytes, 14 + 112, static_cast<std::int32_t>(c.data));
        testing::put_i32(bytes, 14 + 116, static_cast<std::int32_t>(c.length));
        const ColourSpace space = read_colour_space(read_bmp_layout(bytes));
        EXPECT_EQ(space.profile.in_file, c.in_file) << c.data << " " << c.length;
        // The offset is reported even when the profile is not in the file, and is added up in 64
        // bits: 14 + 4294967295 = 4294967309, where 32 bits would wrap to 13.
        EXPECT_EQ(space.profile.offset, 14 + std::int64_t{c.data});
    }
}

TEST(ColourSpace, LinkedNamesAreWindows1252UpToTheirNul) {
    struct Case {
        std::string bytes;
        std::string name;
        bool terminated, windows_1252;
    } cases[] = {
        {std::string("C:\\a.icc\0rest", 13), "C:\\a.icc", true, true},
        {"C:\\a.icc", "C:\\a.icc", false, true},
        {std::string("t\x95\xEB\0", 4), "t\xE2\x80\xA2\xC3\xAB", true, true},  // bullet, e-umlaut
        {std::string("\x81\0", 2), "\xEF\xBF\xBD", true, false},  // 0x81 has no character
        {std::string("a\tb\0", 4), "a\tb", true, false},
    };
    // The names come back as UTF-8, so one stored byte may become three. Without a NUL the whole
    // input is the name. A tab stays in the name yet clears windows_1252, just as 0x81 does,
    // though that byte is replaced by U+FFFD. Cases with a NUL give their length, since a plain
    // literal would end at it.
    for (const Case& c : cases) {
        const LinkedName linked = read_linked_name(
            {reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()});
        EXPECT_EQ(linked.name, c.name);
        EXPECT_EQ(linked.terminated, c.terminated) << c.name;
        EXPECT_EQ(linked.windows_1252, c.windows_1252) << c.name;
    }
}

TEST(IccProfile, AProfileOfLittleCmsReadsWholly) {
    const IccProfile profile = read_icc_profile(testing::srgb_profile());
    EXPECT_TRUE(profile.parsed);
    EXPECT_EQ(profile.device_class, "mntr");
    EXPECT_EQ(profile.colour_space, "RGB ");
    EXPECT_EQ(profile.connection_space, "XYZ ");
    // The count in the profile equals the entries read only when the table was read to its end;
    // the next test shows the two apart.
    EXPECT_EQ(profile.tag_count, profile.tags.size());
    EXPECT_EQ(profile.declared_size, testing::srgb_profile().size());
    EXPECT_FALSE(profile.description.empty());
}

// Room for the tags must not be taken from the declared count: at 12 bytes an entry, 2^32 - 1 of
// them would need some 51 GB. The count is still reported as declared, while the tags stop at the
// last whole entry. The last check gives one byte less than the 128-byte header.
TEST(IccProfile, HostileTablesAreReadOnlyAsFarAsTheBytesGo) {
    Bytes bytes = testing::srgb_profile();
    bytes.resize(128 + 4 + 12 * 2 + 5);  // two whole entries and part of a third
    bytes[128] = bytes[129] = bytes[130] = bytes[131] = 0xFF;  // 2^32 - 1 tags
    const IccProfile cut = read_icc_profile(bytes);
    EXPECT_EQ(cut.tag_count, 0xFFFFFFFFU);
    EXPECT_EQ(cut.tags.size(), 2U);
    EXPECT_FALSE(cut.parsed);
    EXPECT_FALSE(read_icc_profile(Bytes(127, 0)).header_complete);
}

// Pixels converted by hand: sRGB primaries with gamma g make linear light
// v^g, which sRGB encodes as 12.92 l or 1.055 l^(1/2.4) - 0.055.
TEST(SrgbConversion, CalibratedRgbMatchesAConversionByHand) {
    struct Case {
        double gamma;
        std::uint8_t in, out;
    } cases[] = {
        {1.0, 64, 137}, {1.0, 128, 188}, {1.0, 200, 229},
        {2.2, 64, 62},  {2.2, 128, 129}, {2.2, 200, 201},
    };
    // All three channels get the same value, and with sRGB primaries a grey stays grey, so one
    // expected number does for each. For gamma 2.2 and input 64: (64 / 255)^2.2 = 0.0478, encoded
    // as 0.242, times 255 = 61.7, so 62. The conversion works in place and counts pixels, not
    // bytes; one level either way is left for rounding.
    for (const Case& c : cases) {
        const Bytes bytes = calibrated_bmp(kSrgbRed, kSrgbGreen, kSrgbBlue, c.gamma);
        const auto conversion = SrgbConversion::make(read_colour_space(read_bmp_layout(bytes)), {});
        ASSERT_TRUE(conversion);
        std::uint8_t rgba[4] = {c.in, c.in, c.in, 77};
        conversion->convert(rgba, 1);
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(std::abs(rgba[k] - c.out), 1) << c.gamma << " " << int(c.in) << " " << k;
        }
        EXPECT_EQ(rgba[3], 77);  // alpha kept
    }
}

TEST(SrgbConversion, SwappedEndpointsSwapTheChannels) {
    // The file's red is sRGB's green and the other way round.
    const Bytes bytes = calibrated_bmp(kSrgbGreen, kSrgbRed, kSrgbBlue, 1.0);
    const auto conversion = SrgbConversion::make(read_colour_space(read_bmp_layout(bytes)), {});
    ASSERT_TRUE(conversion);
    // Only 0 and 255 are used: a power curve leaves 0 and 1 where they are, so the result depends
    // on the endpoints alone. Blue, whose endpoint was not moved, has to stay.
    std::uint8_t rgba[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    conversion->convert(rgba, 2);
    const std::uint8_t expected[8] = {0, 255, 0, 255, 0, 0, 255, 255};
    for (int i = 0; i < 8; ++i) EXPECT_LE(std::abs(rgba[i] - expected[i]), 1) << i;
}

// make answers with an empty result when there is nothing usable: endpoints all zero, 200 bytes
// that are no profile, or a grey profile for a colour picture. Declaring sRGB in the header also
// gives none, whereas an embedded sRGB profile does give a conversion.
TEST(SrgbConversion, NothingToConvertGivesNoConversion) {
    const double zero[3] = {0, 0, 0};
    const Bytes zeros = calibrated_bmp(zero, zero, zero, 1.0);
    EXPECT_FALSE(SrgbConversion::make(read_colour_space(read_bmp_layout(zeros)), {}));
    ColourSpace embedded;
    embedded.kind = ColourSpaceKind::embedded;
    EXPECT_FALSE(SrgbConversion::make(embedded, Bytes(200, 7)));
    EXPECT_FALSE(SrgbConversion::make(embedded, testing::grey_profile()));
    EXPECT_TRUE(SrgbConversion::make(embedded, testing::srgb_profile()));
    ColourSpace srgb;
    srgb.kind = ColourSpaceKind::srgb;
    EXPECT_FALSE(SrgbConversion::make(srgb, {}));
}

}  // namespace
}  // namespace pelscan
