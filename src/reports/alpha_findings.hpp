#pragma once

#include <vector>

#include "bitmap/decoding/alpha_census.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "reports/check_report.hpp"

namespace pelscan {

// What the check says about declared alpha from what the pixels hold: all 0
// (alpha-all-zero) or all opaque (alpha-all-opaque), at the first pixel.
std::vector<Finding> alpha_value_findings(const AlphaCensus& census, const BmpLayout& layout);

}  // namespace pelscan
