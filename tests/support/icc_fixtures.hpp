#pragma once

#include <cstdint>
#include <vector>

namespace pelscan::testing {

// ICC profiles made by Little CMS, for files that embed one.
std::vector<std::uint8_t> srgb_profile();
std::vector<std::uint8_t> grey_profile();
// A CMYK device link: a profile whose colour space is CMYK.
std::vector<std::uint8_t> cmyk_profile();

// sRGB's primaries as CIE XYZ (D65 white), red, green and blue.
inline constexpr double kSrgbPrimaries[3][3] = {
    {0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505}};

// Makes the V4 or V5 header of `bmp` declare calibrated RGB with these red,
// green and blue endpoints (CIE XYZ) and one gamma for all three.
void put_calibrated(std::vector<std::uint8_t>& bmp, const double* red, const double* green,
                    const double* blue, double gamma);

}  // namespace pelscan::testing
