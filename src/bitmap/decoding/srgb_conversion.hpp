#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "bitmap/files/byte_source.hpp"
#include "bitmap/format/colour_space.hpp"

namespace pelscan {

// The ICC rendering intent for a bV5Intent: LCS_GM_IMAGES perceptual,
// LCS_GM_GRAPHICS relative colorimetric, LCS_GM_BUSINESS saturation,
// LCS_GM_ABS_COLORIMETRIC absolute colorimetric; perceptual for anything else.
std::uint32_t icc_intent_for(std::uint32_t bv5_intent);

// A conversion of RGBA pixels to sRGB from the colour space a file declares:
// through its embedded RGB profile, or through a profile made from its
// calibrated endpoints and gammas, with the header's rendering intent.
// Alpha is kept.
class SrgbConversion {
  public:
    // Nothing when the colour space needs no conversion (sRGB, Windows
    // default) or gives nothing to convert by: a linked profile, an embedded
    // profile that is not RGB or cannot be read, calibrated endpoints that
    // make no profile. `profile` holds the embedded profile's bytes.
    static std::unique_ptr<SrgbConversion> make(const ColourSpace& space,
                                                std::span<const std::uint8_t> profile);
    ~SrgbConversion();
    SrgbConversion(const SrgbConversion&) = delete;
    SrgbConversion& operator=(const SrgbConversion&) = delete;

    // Converts `pixel_count` RGBA pixels in place.
    void convert(std::uint8_t* rgba, std::int64_t pixel_count) const;

  private:
    SrgbConversion(void* context, void* transform) : context_(context), transform_(transform) {}
    void* context_;
    void* transform_;
};

// The conversion for the picture whose headers `layout` reads, with the
// embedded profile read from `source` (its bytes only); nothing as above.
std::unique_ptr<SrgbConversion> srgb_conversion_for(ByteSource& source, const BmpLayout& layout);

}  // namespace pelscan
