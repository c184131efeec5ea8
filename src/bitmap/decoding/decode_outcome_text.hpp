#pragma once

#include <string>

#include "bitmap/decoding/bmp_decoder.hpp"

namespace pelscan {

// A short English description of what was decoded and what was not, made
// from the report's outcome and facts: "8-bit palette, RLE8, 3 pixels
// undefined", "CMYK not decoded", ... Empty for a report no
// decoding filled.
std::string decode_outcome_text(const DecodeReport& report);

}  // namespace pelscan
