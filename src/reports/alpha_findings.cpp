/*
 * Reports declared alpha that is the same extreme throughout, as one finding placed at the pixel
 * offset; undeclared alpha, mixed values and an empty census give an empty list.
 */
#include "reports/alpha_findings.hpp"

namespace pelscan {

std::vector<Finding> alpha_value_findings(const AlphaCensus& census, const BmpLayout& layout) {
    if (census.declared == AlphaDeclared::none) return {};
    switch (census.values()) {
        case AlphaValues::zero:
            return {{FindingCode::alpha_all_zero, layout.pixel_offset}};
        case AlphaValues::opaque:
            return {{FindingCode::alpha_all_opaque, layout.pixel_offset}};
        case AlphaValues::none:
        case AlphaValues::mixed:
            break;
    }
    return {};
}

}  // namespace pelscan
