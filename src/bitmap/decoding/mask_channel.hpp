#pragma once

#include <cstdint>
#include <vector>

#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

// One colour channel of a 16- or 32-bit pixel, given by its bit mask. The
// masked bits, shifted down, are a value from 0 to the mask's own largest
// value; that is scaled so the largest becomes 255, rounded to nearest
// (v * 255 / max, halves up), whatever the mask's width.
class MaskChannel {
  public:
    MaskChannel() = default;
    explicit MaskChannel(std::uint32_t mask);

    bool present() const { return mask_ != 0; }
    std::uint32_t mask() const { return mask_; }
    // The channel's 8-bit value in `pixel`.
    std::uint8_t value(std::uint32_t pixel) const {
        const std::uint32_t v = (pixel & mask_) >> shift_;
        if (!table_.empty()) return table_[v];
        return scale(v);
    }

  private:
    std::uint8_t scale(std::uint32_t v) const;

    std::uint32_t mask_ = 0;
    int shift_ = 0;
    std::uint32_t max_ = 0;            // the mask shifted down
    std::vector<std::uint8_t> table_;  // every value's result, for masks up to 16 bits wide
};

// The four channels of a 16- or 32-bit picture, as its header's masks give them.
struct ChannelMasks {
    MaskChannel red, green, blue, alpha;
    std::uint32_t covered = 0;  // bits some mask covers
    bool plain_32 = false;      // 8-bit red, green, blue (and alpha) masks in their usual places
    bool unused_fourth_byte = false;        // uncompressed 32 bits: the fourth byte is no mask's
    std::vector<std::uint32_t> colours_16;  // every 16-bit value's colour, for larger pictures

    // The RGBA word (see rgba_word) of pixel value `v`; opaque without an alpha mask.
    std::uint32_t colour(std::uint32_t v) const;
};

// The masks of `layout`, for a picture of `pixels` pixels.
ChannelMasks channel_masks(const BmpLayout& layout, std::int64_t pixels);

}  // namespace pelscan
