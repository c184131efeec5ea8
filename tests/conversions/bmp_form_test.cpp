// The names of forms and masks, and the masks a layout of bit counts makes.
#include <gtest/gtest.h>

#include "conversions/bmp_form.hpp"
#include "conversions/channel_levels.hpp"

namespace pelscan {
namespace {

// The bit counts stand in the order red, green, blue, alpha. A name with three counts gets alpha
// 0, and a malformed name gives nullopt rather than a partial result.
TEST(ChannelBitsNamed, ReadsTheShortNamesAndBitCounts) {
    struct Case {
        const char* text;
        std::optional<ChannelBits> bits;
    };
    // The limit of 32 applies to the sum: 16 + 16 + 1 + 0 is 33 and is refused, while 10 + 10 + 10
    // + 2 just fits. Alpha may be 0, the colours may not.
    const Case cases[] = {
        {"555", ChannelBits{5, 5, 5, 0}},
        {"565", ChannelBits{5, 6, 5, 0}},
        {"8888", ChannelBits{8, 8, 8, 8}},
        {"4.4.4.4", ChannelBits{4, 4, 4, 4}},
        {"5.5.5.1", ChannelBits{5, 5, 5, 1}},
        {"10.10.10.2", ChannelBits{10, 10, 10, 2}},
        {"8.8.8", ChannelBits{8, 8, 8, 0}},
        {"0.8.8.8", std::nullopt},    // every colour channel needs a bit
        {"16.16.1.0", std::nullopt},  // more than 32 bits
        {"4.4", std::nullopt},
        {"4.4.4.4.4", std::nullopt},
        {"a.b.c", std::nullopt},
        {"5..5.5", std::nullopt},
        {"", std::nullopt},
        {"-1.5.5.5", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(channel_bits_named(c.text), c.bits) << c.text;
}

TEST(MaskWords, LayBlueGreenRedAlphaUpFromTheLowBit) {
    // Blue takes bits 0 to 4, green bits 5 to 10 and red bits 11 to 15. Alpha has no bits, so its
    // word is 0.
    const ChannelMaskWords m565 = mask_words(kMasks565);
    EXPECT_EQ(m565.red, 0xF800u);
    EXPECT_EQ(m565.green, 0x07E0u);
    EXPECT_EQ(m565.blue, 0x001Fu);
    EXPECT_EQ(m565.alpha, 0u);
    // Here blue ends at bit 9, green at 19 and red at 29, which leaves bits 30 and 31 for alpha.
    const ChannelMaskWords m1010102 = mask_words({10, 10, 10, 2});
    EXPECT_EQ(m1010102.red, 0x3FF00000u);
    EXPECT_EQ(m1010102.green, 0x000FFC00u);
    EXPECT_EQ(m1010102.blue, 0x000003FFu);
    EXPECT_EQ(m1010102.alpha, 0xC0000000u);
    const ChannelMaskWords m8888 = mask_words(kMasks8888);
    EXPECT_EQ(m8888.alpha, 0xFF000000u);
    EXPECT_EQ(m8888.red, 0x00FF0000u);
}

// A value is exact when storing it in 5 bits and reading it back returns the same value. The loop
// tries all 256 bytes, so it also covers the rounding of values between two levels.
TEST(ChannelLevels, FiveBitsHoldTheValuesTheirLevelsReadBackAs) {
    const ChannelLevels levels(5);
    int exact = 0;
    for (int v = 0; v < 256; ++v) {
        const auto value = static_cast<std::uint8_t>(v);
        if (levels.exact(value)) {
            ++exact;
            EXPECT_EQ(levels.read_back(value), v);
        }
        // Every stored level reads back as itself again.
        EXPECT_TRUE(levels.exact(levels.read_back(value)));
        EXPECT_LE(levels.stored(value), 31u);
    }
    // Five bits give 2^5 = 32 levels, and each reads back as a different byte.
    EXPECT_EQ(exact, 32);
    EXPECT_EQ(levels.read_back(255), 255);
    EXPECT_EQ(levels.read_back(0), 0);
}

// With 8 bits there are as many levels as byte values. The wider counts guard against a scale that
// overflows or loses precision, up to a full 32-bit channel.
TEST(ChannelLevels, EightBitsAndWiderHoldEveryValue) {
    for (const int bits : {8, 10, 16, 24, 32}) {
        const ChannelLevels levels(bits);
        for (int v = 0; v < 256; ++v) {
            EXPECT_TRUE(levels.exact(static_cast<std::uint8_t>(v))) << bits << " bits, " << v;
        }
    }
}

TEST(ChannelLevels, RoundsToTheNearestLevelAndOfTwoAsNearToTheEvenOne) {
    const ChannelLevels one(1);  // levels 0 and 255
    EXPECT_EQ(one.read_back(127), 0);
    EXPECT_EQ(one.read_back(128), 255);
    const ChannelLevels two(2);  // levels 0, 85, 170, 255
    EXPECT_EQ(two.read_back(42), 0);
    EXPECT_EQ(two.read_back(43), 85);
    EXPECT_EQ(two.read_back(127), 85);   // 42 from 85, 43 from 170
    EXPECT_EQ(two.read_back(128), 170);  // 43 from 85, 42 from 170
    // A level q reads back as q * 255 / 7, rounded: level 1 is 36.4, so 36, and level 2 is 72.9,
    // so 73. The value 18 is 18 away from both 0 and 36.
    const ChannelLevels three(3);        // levels 0, 36, 73, 109, ...: 18 and 91 lie halfway
    EXPECT_EQ(three.read_back(18), 0);   // level 0, not level 1
    EXPECT_EQ(three.read_back(91), 73);  // level 2, not level 3
    EXPECT_EQ(three.read_back(19), 36);
}

}  // namespace
}  // namespace pelscan
