#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "bitmap/decoding/bmp_decoder.hpp"

namespace pelscan {

// The decoded picture converted to sRGB through the colour space its file
// declares (the 画素 tab's 色管理): an indexed picture's colour table, a
// direct-colour picture's pixels. Null when there is nothing to convert by
// (see SrgbConversion::make). `bytes` is the whole file.
std::shared_ptr<const DecodedImage> colour_managed_image(const DecodedImage& image,
                                                         std::span<const std::uint8_t> bytes);

}  // namespace pelscan
