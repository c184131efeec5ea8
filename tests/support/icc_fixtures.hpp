#pragma once

#include <cstdint>
#include <vector>

namespace pelscan::testing {

// ICC profiles made by Little CMS, for files that embed one.
std::vector<std::uint8_t> srgb_profile();
std::vector<std::uint8_t> grey_profile();
// A CMYK device link: a profile whose colour space is CMYK.
std::vector<std::uint8_t> cmyk_profile();

}  // namespace pelscan::testing
