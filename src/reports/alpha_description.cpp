/*
 * Puts an alpha census into English, joining where alpha is declared and what the pixels hold into
 * a single line. A picture without declared alpha or spare bits reads "alpha: not declared, no
 * bits to spare; pixels hold none" when its census has no values.
 */
#include "reports/alpha_description.hpp"

#include "reports/header_fields.hpp"

namespace pelscan {

bool alpha_worth_telling(const AlphaCensus& census) {
    return census.mask != 0 || census.declared != AlphaDeclared::none;
}

std::string alpha_declared_text(const AlphaCensus& census) {
    const std::string bits = ", " + mask_meaning(census.mask);
    switch (census.declared) {
        case AlphaDeclared::bitfields:
            return "an alpha mask under BI_BITFIELDS" + bits;
        case AlphaDeclared::alpha_bitfields:
            return "an alpha mask under BI_ALPHABITFIELDS" + bits;
        case AlphaDeclared::rgb_header:
            return "a V4/V5 alpha mask under BI_RGB" + bits;
        case AlphaDeclared::none:
            break;
    }
    // Without a declaration the mask stands for the bits that no colour mask covers, so 0 means
    // that there are none to name.
    if (census.mask == 0) return "not declared, no bits to spare";
    return "not declared; bits no colour mask covers" + bits;
}

std::string alpha_values_text(const AlphaCensus& census) {
    switch (census.values()) {
        case AlphaValues::zero:
            return "all 0";
        case AlphaValues::opaque:
            return "all opaque";
        case AlphaValues::mixed:
            return "mixed";
        case AlphaValues::none:
            break;
    }
    return "none";
}

std::string alpha_line_text(const AlphaCensus& census) {
    std::string text =
        "alpha: " + alpha_declared_text(census) + "; pixels hold " + alpha_values_text(census);
    // Colours are compared with alpha only when there are alpha values to compare them with.
    if (census.values() != AlphaValues::none) {
        text += census.premultiplied_consistent() ? "; every colour within its alpha"
                                                  : "; some colour above its alpha";
    }
    return text;
}

}  // namespace pelscan
