#pragma once

#include <string>

#include "bitmap/decoding/alpha_census.hpp"

namespace pelscan {

// Whether a picture has anything to say about alpha: a 16- or 32-bit
// picture with an alpha mask or bits no colour mask covers.
bool alpha_worth_telling(const AlphaCensus& census);

// Where alpha is declared, in English: "an alpha mask under BI_BITFIELDS (bits 24-31)".
std::string alpha_declared_text(const AlphaCensus& census);
// What the pixels hold, in English: "all 0", "all opaque", "mixed", "none".
std::string alpha_values_text(const AlphaCensus& census);
// The whole of it on one line, for pelscan-cli fields.
std::string alpha_line_text(const AlphaCensus& census);

}  // namespace pelscan
