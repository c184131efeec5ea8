#include "bitmap/mask_channel.hpp"

#include <bit>

namespace pelscan {

namespace {

// Masks up to this many bits wide get a table of every value (at most 64 KiB).
constexpr std::uint32_t kLargestTabled = 0xFFFF;

}  // namespace

MaskChannel::MaskChannel(std::uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    // 0x7E0 gives shift 5 and a maximum of 63. A zero mask must not get here: its shift would be
    // 32, too far for a 32-bit value.
    shift_ = std::countr_zero(mask);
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
    // Half the maximum is added to round to nearest: 16 of 31 gives (4080 + 15) / 31 = 132, not
    // 131.
    return static_cast<std::uint8_t>(scaled);
}

}  // namespace pelscan
