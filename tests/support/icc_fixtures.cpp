#include "support/icc_fixtures.hpp"

#include <lcms2.h>

#include <stdexcept>

namespace pelscan::testing {

namespace {

std::vector<std::uint8_t> saved(cmsHPROFILE profile) {
    if (profile == nullptr) throw std::runtime_error("lcms2 made no profile");
    cmsUInt32Number size = 0;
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
    cmsFreeToneCurve(curve);
    return bytes;
}

std::vector<std::uint8_t> cmyk_profile() {
    return saved(cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300));
}

}  // namespace pelscan::testing
