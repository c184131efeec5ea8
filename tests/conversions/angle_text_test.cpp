/*
 * Checks which part of a typed text parse_angle_text takes as a number, and that it gives 0 when
 * there is none.
 */
#include "conversions/angle_text.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace pelscan {
namespace {

TEST(AngleText, ReadsTheNumberAtTheStart) {
    struct Case {
        const char* text;
        double degrees;
    };
    // Blanks are skipped even between digits, so "3 0" is 30. D marks an exponent as E does, and
    // an exponent without digits is dropped, so "1e+" is 1. Full-width digits, signs and points
    // count like the ASCII ones.
    for (const Case& c : {Case{"0", 0},          Case{"30", 30},         Case{"  30", 30},
                          Case{"3 0", 30},       Case{"\t-17.5", -17.5}, Case{"+5", 5},
                          Case{".5", 0.5},       Case{"5.", 5},          Case{"30x", 30},
                          Case{"30°", 30},       Case{"abc", 0},         Case{"", 0},
                          Case{"-", 0},          Case{".", 0},           Case{"x30", 0},
                          Case{"1e2", 100},      Case{"1E2", 100},       Case{"1d2", 100},
                          Case{"1D-1", 0.1},     Case{"1e", 1},          Case{"1ex", 1},
                          Case{"1e+", 1},        Case{"2.5e1deg", 25},   Case{"1.2.3", 1.2},
                          Case{"--5", 0},        Case{"３０", 30},       Case{"－４５", -45},
                          Case{"１．５", 1.5},   Case{"１２ab", 12},     Case{"\u3000９０", 90},
                          Case{"\u221290", -90}, Case{"&H10", 0}}) {
        EXPECT_EQ(parse_angle_text(c.text), c.degrees) << c.text;
    }
}

TEST(AngleText, OverlongExponentsGiveInfinityNotACrash) {
    // The value is beyond the largest double, about 1.8e308, and must come back as infinity rather
    // than as an exception.
    EXPECT_TRUE(std::isinf(parse_angle_text("1e999")));
    // A broken UTF-8 tail ends the number.
    EXPECT_EQ(parse_angle_text("12\xE3\x80"), 12);
}

}  // namespace
}  // namespace pelscan
