/*
 * Checks the small helpers that turn numbers into decimal text and pad text on the left for the
 * listings.
 */
#include "bitmap/text_format.hpp"

#include <gtest/gtest.h>

namespace pelscan {
namespace {

TEST(TextFormat, DecimalAndSpacedDecimal) {
    struct Case {
        std::int64_t value;
        const char* decimal;
        const char* spaced;
    };
    // The spaced form puts a space where a minus sign would stand, so 479 and -479 would take the
    // same width.
    for (const Case& c : {Case{0, "0", " 0"}, Case{479, "479", " 479"}, Case{-5, "-5", "-5"},
                          Case{-2147483648LL, "-2147483648", "-2147483648"}}) {
        EXPECT_EQ(decimal_text(c.value), c.decimal);
        EXPECT_EQ(spaced_decimal_text(c.value), c.spaced);
    }
}

TEST(TextFormat, RightAlignedPadsButNeverCuts) {
    EXPECT_EQ(right_aligned("7", 4), "   7");
    EXPECT_EQ(right_aligned("1234", 4), "1234");
    // Nine characters in a width of 8 stay whole, because dropping a digit would show a wrong
    // number.
    EXPECT_EQ(right_aligned("123456789", 8), "123456789");
    EXPECT_EQ(right_aligned("", 2), "  ");
}

}  // namespace
}  // namespace pelscan
