#include "bitmap/text_format.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace pelscan {
namespace {

TEST(TextFormat, DecimalAndSpacedDecimal) {
    struct Case {
        std::int64_t value;
        const char* decimal;
        const char* spaced;
    };
    for (const Case& c : {Case{0, "0", " 0"}, Case{479, "479", " 479"}, Case{-5, "-5", "-5"},
                          Case{-2147483648LL, "-2147483648", "-2147483648"}}) {
        EXPECT_EQ(decimal_text(c.value), c.decimal);
        EXPECT_EQ(spaced_decimal_text(c.value), c.spaced);
    }
}

TEST(TextFormat, RightAlignedPadsButNeverCuts) {
    EXPECT_EQ(right_aligned("7", 4), "   7");
    EXPECT_EQ(right_aligned("1234", 4), "1234");
    EXPECT_EQ(right_aligned("123456789", 8), "123456789");
    EXPECT_EQ(right_aligned("", 2), "  ");
}

}  // namespace
}  // namespace pelscan

namespace pelscan {
namespace {

TEST(TextFormat, OffsetValuesInDecimalOrHex) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"1234", 1234},
        {"0x4D2", 1234},
        {"0X4d2", 1234},
        {"0", 0},
        {"9223372036854775807", INT64_MAX},
        {"0x7FFFFFFFFFFFFFFF", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"0x", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"0x-5", std::nullopt},
        {" 5", std::nullopt},
        {"12a", std::nullopt},
        {"0xG", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(offset_value(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace pelscan
