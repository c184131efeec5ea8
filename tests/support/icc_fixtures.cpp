/*
 * Builds ICC profiles in memory with Little CMS and writes calibrated colour fields straight into
 * the bytes of a finished BMP file.
 */
#include "support/icc_fixtures.hpp"

#include <lcms2.h>

#include <cmath>
#include <stdexcept>

#include "support/bmp_writer.hpp"

namespace pelscan::testing {

namespace {

// Takes over the profile and closes it, so callers must not use the handle afterwards.
std::vector<std::uint8_t> saved(cmsHPROFILE profile) {
    if (profile == nullptr) throw std::runtime_error("lcms2 made no profile");
    cmsUInt32Number size = 0;
    // With a null buffer lcms2 only reports the size needed; the second call writes the bytes.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> srgb_profile() {
    return saved(cmsCreate_sRGBProfile());
}

std::vector<std::uint8_t> grey_profile() {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    const std::vector<std::uint8_t> bytes = saved(cmsCreateGrayProfile(cmsD50_xyY(), curve));
    // Closing the profile does not free the curve, which still belongs to this function.
    cmsFreeToneCurve(curve);
    return bytes;
}

std::vector<std::uint8_t> cmyk_profile() {
    return saved(cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300));
}

// The file must reach byte 121, where the last gamma ends. Endpoints must stay below 2.0, since
// 2.0 * 2^30 no longer fits 32 signed bits.
void put_calibrated(std::vector<std::uint8_t>& bmp, const double* red, const double* green,
                    const double* blue, double gamma) {
    put_i32(bmp, 14 + 56, 0);  // LCS_CALIBRATED_RGB
    const double* endpoints[3] = {red, green, blue};
    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t k = 0; k < 3; ++k) {
            // FXPT2DOT30
            const auto fixed = static_cast<std::int32_t>(std::lround(endpoints[c][k] * (1 << 30)));
            // Green's Y (c = 1, k = 1) goes to 14 + 60 + 4 * 4 = 90.
            put_i32(bmp, 14 + 60 + (c * 3 + k) * 4, fixed);
        }
        // FXPT16DOT16
        put_i32(bmp, 14 + 96 + c * 4, static_cast<std::int32_t>(std::lround(gamma * 65536)));
    }
}

}  // namespace pelscan::testing
