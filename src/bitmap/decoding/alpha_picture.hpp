#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "bitmap/decoding/alpha_mode.hpp"
#include "bitmap/decoding/bmp_decoder.hpp"

namespace pelscan {

// The decoded picture with its alpha taken as `mode` says, from the stored
// pixels in the file's `bytes`: `image` itself for automatic and for pictures
// without RGBA, otherwise a copy whose RGBA is rewritten.
std::shared_ptr<const DecodedImage> picture_with_alpha(
    const std::shared_ptr<const DecodedImage>& image, std::span<const std::uint8_t> bytes,
    AlphaMode mode);

}  // namespace pelscan
