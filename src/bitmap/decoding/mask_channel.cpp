/*
 * Turns a header's bit masks into the data that the row decoders need to produce 8-bit channels.
 * Each mask is split into a shift and a largest value; a pixel's masked bits are then scaled to
 * 0..255, through a table where the mask is narrow enough. channel_masks builds the four channels
 * first, because the table for larger 16-bit pictures is filled by running every pixel value
 * through them.
 */
#include "bitmap/decoding/mask_channel.hpp"

#include <bit>

#include "bitmap/decoding/rgba_word.hpp"
#include "bitmap/format/bmp_rules.hpp"

namespace pelscan {

namespace {

// Masks up to this many bits wide get a table of every value (at most 64 KiB).
constexpr std::uint32_t kLargestTabled = 0xFFFF;
// A table of every 16-bit value's colour pays off only for larger pictures.
constexpr std::int64_t kPixelsWorthATable = 0x10000;

}  // namespace

MaskChannel::MaskChannel(std::uint32_t mask) : mask_(mask) {
    // An absent channel keeps max_ at 0 and no table, so its value is 0 for every pixel.
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    // Mask 0x07E0 gives shift 5 and largest value 63.
    max_ = mask >> shift_;
    if (max_ <= kLargestTabled) {
        table_.resize(max_ + 1);
        for (std::uint32_t v = 0; v <= max_; ++v) table_[v] = scale(v);
    }
}

std::uint8_t MaskChannel::scale(std::uint32_t v) const {
    if (max_ == 0) return 0;
    // v <= max_ < 2^32: the product stays below 2^40.
    const std::uint64_t scaled = (std::uint64_t{v} * 255 + max_ / 2) / max_;
    // With max_ 63, v = 31 gives (7905 + 31) / 63 = 125, and v = 63 gives 255, so the cast loses
    // nothing.
    return static_cast<std::uint8_t>(scaled);
}

std::uint32_t ChannelMasks::colour(std::uint32_t v) const {
    return rgba_word(red.value(v), green.value(v), blue.value(v),
                     alpha.present() ? alpha.value(v) : 255);
}

ChannelMasks channel_masks(const BmpLayout& layout, std::int64_t pixels) {
    const int bits = layout.bit_count;
    ChannelMasks masks;
    masks.red = MaskChannel(layout.red_mask);
    masks.green = MaskChannel(layout.green_mask);
    masks.blue = MaskChannel(layout.blue_mask);
    masks.alpha = MaskChannel(layout.alpha_mask);
    masks.covered = layout.red_mask | layout.green_mask | layout.blue_mask | layout.alpha_mask;
    masks.unused_fourth_byte = bits == 32 && layout.mask_source == MaskSource::defaults;
    const MaskSet colour{layout.red_mask, layout.green_mask, layout.blue_mask, 0};
    masks.plain_32 = bits == 32 && colour == kDefaultMasks32 &&
                     (layout.alpha_mask == 0 || layout.alpha_mask == 0xFF000000);
    if (bits == 16 && pixels >= kPixelsWorthATable) {
        masks.colours_16.resize(0x10000);
        for (std::uint32_t v = 0; v < 0x10000; ++v) masks.colours_16[v] = masks.colour(v);
    }
    return masks;
}

}  // namespace pelscan
