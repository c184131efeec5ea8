/*
 * Builds an lcms2 transform from a file's declared colour space to sRGB and runs pixels through it
 * in place. The colour space picks the source profile: one made from calibrated endpoints and
 * gammas, or one opened from embedded bytes; other kinds give none, and a null result at any step
 * travels up as no conversion. Each conversion owns its own lcms2 context, in which its profiles
 * and transform are made, so the context must be deleted last.
 */
#include "bitmap/decoding/srgb_conversion.hpp"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <vector>

#include "bitmap/format/bmp_format.hpp"

namespace pelscan {

namespace {

// Closes the profile on every way out of a scope. Copying is deleted because two owners would
// close the same handle twice.
struct ProfileHandle {
    cmsHPROFILE handle = nullptr;
    explicit ProfileHandle(cmsHPROFILE h) : handle(h) {}
    ~ProfileHandle() {
        if (handle != nullptr) cmsCloseProfile(handle);
    }
    ProfileHandle(const ProfileHandle&) = delete;
    ProfileHandle& operator=(const ProfileHandle&) = delete;
};

// An RGB profile from calibrated endpoints and gammas; nothing when they make none.
cmsHPROFILE calibrated_profile(cmsContext context, const ColourSpace& space) {
    if (space.endpoints_zero) return nullptr;
    std::array<cmsCIExyY, 3> primaries{};
    std::array<double, 3> white{};
    for (std::size_t c = 0; c < 3; ++c) {
        const Chromaticity& xy = space.chromaticities[c];
        // These early returns come before any tone curve is built, so they leave nothing to free.
        if (!xy.defined || space.endpoints[c][1] <= 0) return nullptr;
        primaries[c] = {xy.x, xy.y, 1.0};
        for (std::size_t k = 0; k < 3; ++k) white[k] += space.endpoints[c][k];
    }
    const double sum = white[0] + white[1] + white[2];
    if (sum <= 0 || white[1] <= 0) return nullptr;
    // The white point is the sum of the three endpoints, scaled to chromaticity: a sum of (0.95,
    // 1.00, 1.09) totals 3.04 and gives x = 0.3125, y = 0.3289.
    const cmsCIExyY white_point{white[0] / sum, white[1] / sum, 1.0};
    const cmsCIExyYTRIPLE triple{primaries[0], primaries[1], primaries[2]};
    std::array<cmsToneCurve*, 3> curves{};
    for (std::size_t c = 0; c < 3; ++c) {
        // A gamma of 0 says nothing; take the pixels as linear.
        const double gamma = space.gammas[c] > 0 ? space.gammas[c] : 1.0;
        curves[c] = cmsBuildGamma(context, gamma);
    }
    cmsHPROFILE profile = nullptr;
    if (curves[0] != nullptr && curves[1] != nullptr && curves[2] != nullptr) {
        profile = cmsCreateRGBProfileTHR(context, &white_point, &triple, curves.data());
    }
    // Runs whether or not the profile was made: lcms2 stores its own copies of the curves in the
    // profile, and a failed build may leave only some of them to free.
    for (cmsToneCurve* curve : curves) {
        if (curve != nullptr) cmsFreeToneCurve(curve);
    }
    return profile;
}

cmsHPROFILE source_profile(cmsContext context, const ColourSpace& space,
                           std::span<const std::uint8_t> profile) {
    if (space.kind == ColourSpaceKind::calibrated) return calibrated_profile(context, space);
    // lcms2 takes the size in 32 bits, so a larger profile is refused here rather than cut short
    // by the cast below.
    if (space.kind != ColourSpaceKind::embedded || profile.empty() ||
        profile.size() > 0xFFFFFFFFU) {
        return nullptr;
    }
    cmsHPROFILE handle = cmsOpenProfileFromMemTHR(context, profile.data(),
                                                  static_cast<cmsUInt32Number>(profile.size()));
    // The transform reads its input as RGBA, which a grey or CMYK profile would not match.
    if (handle != nullptr && cmsGetColorSpace(handle) != cmsSigRgbData) {
        cmsCloseProfile(handle);
        return nullptr;
    }
    return handle;
}

cmsHTRANSFORM srgb_transform(cmsContext context, const ColourSpace& space,
                             std::span<const std::uint8_t> profile, std::uint32_t intent) {
    // Both profiles close when this function returns; an lcms2 transform does not need them once
    // it is created.
    const ProfileHandle source(source_profile(context, space, profile));
    if (source.handle == nullptr) return nullptr;
    const ProfileHandle srgb(cmsCreate_sRGBProfileTHR(context));
    if (srgb.handle == nullptr) return nullptr;
    return cmsCreateTransformTHR(context, source.handle, TYPE_RGBA_8, srgb.handle, TYPE_RGBA_8,
                                 intent, cmsFLAGS_COPY_ALPHA);
}

}  // namespace

std::uint32_t icc_intent_for(std::uint32_t bv5_intent) {
    switch (bv5_intent) {
        case bmp::kGmGraphics:
            return INTENT_RELATIVE_COLORIMETRIC;
        case bmp::kGmBusiness:
            return INTENT_SATURATION;
        case bmp::kGmAbsColorimetric:
            return INTENT_ABSOLUTE_COLORIMETRIC;
        default:
            return INTENT_PERCEPTUAL;
    }
}

std::unique_ptr<SrgbConversion> SrgbConversion::make(const ColourSpace& space,
                                                     std::span<const std::uint8_t> profile) {
    cmsContext context = cmsCreateContext(nullptr, nullptr);
    if (context == nullptr) return nullptr;
    // Until the object below exists nothing owns the context, so the failure path has to delete it
    // by hand.
    cmsHTRANSFORM transform = srgb_transform(context, space, profile, icc_intent_for(space.intent));
    if (transform == nullptr) {
        cmsDeleteContext(context);
        return nullptr;
    }
    return std::unique_ptr<SrgbConversion>(new SrgbConversion(context, transform));
}

// The transform goes first, since it was allocated in the context.
SrgbConversion::~SrgbConversion() {
    cmsDeleteTransform(transform_);
    cmsDeleteContext(static_cast<cmsContext>(context_));
}

void SrgbConversion::convert(std::uint8_t* rgba, std::int64_t pixel_count) const {
    // lcms2 counts pixels in 32 bits.
    constexpr std::int64_t kChunk = std::int64_t{1} << 24;
    // 40,000,000 pixels go through as two chunks of 16,777,216 and a last one of 6,445,568. A
    // count of zero or less does nothing.
    for (std::int64_t done = 0; done < pixel_count; done += kChunk) {
        const std::int64_t n = std::min(kChunk, pixel_count - done);
        std::uint8_t* at = rgba + done * 4;
        // Input and output may be the same memory because both sides use the same 4-byte pixel
        // layout.
        cmsDoTransform(transform_, at, at, static_cast<cmsUInt32Number>(n));
    }
}

std::unique_ptr<SrgbConversion> srgb_conversion_for(ByteSource& source, const BmpLayout& layout) {
    const ColourSpace space = read_colour_space(layout);
    std::vector<std::uint8_t> profile;
    if (space.kind == ColourSpaceKind::embedded) {
        if (!space.profile.in_file || space.profile.offset + space.profile.size > source.size()) {
            return nullptr;
        }
        const auto bytes = source.read(space.profile.offset, space.profile.size);
        // A file that shrank can return fewer bytes than its size promised; a partial profile is
        // dropped.
        if (static_cast<std::int64_t>(bytes.size()) != space.profile.size) return nullptr;
        // Copied because the view lasts only until the next read of the source.
        profile.assign(bytes.begin(), bytes.end());
    }
    return SrgbConversion::make(space, profile);
}

}  // namespace pelscan
