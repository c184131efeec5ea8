/*
 * Tallies alpha over batches of stored pixels, building on the mask that alpha_declaration finds.
 * The constructor picks a byte-wise path for the common 32-bit layout or a masked path for the
 * rest, and add() sends each batch down it. Both paths update the same census, so totals grow from
 * call to call.
 */
#include "bitmap/decoding/alpha_counter.hpp"

#include <algorithm>

#include "bitmap/format/bmp_rules.hpp"

namespace pelscan {

// alpha_ is built from census_.mask, so census_ has to stay declared before it. masks_ is only a
// reference: the caller's masks must outlive the counter.
AlphaCounter::AlphaCounter(const BmpLayout& layout, const ChannelMasks& masks)
    : census_(alpha_declaration(layout)), masks_(masks), alpha_(census_.mask) {
    const MaskSet colour{layout.red_mask, layout.green_mask, layout.blue_mask, 0};
    plain_ = layout.bit_count == 32 && colour == kDefaultMasks32 && census_.mask == 0xFF000000;
}

void AlphaCounter::add(const StoredPixels& pixels, int bits) {
    if (census_.mask == 0 || pixels.count == 0) return;
    if (plain_) {
        add_plain(pixels);
    } else if (bits == 16) {
        add_masked<2>(pixels);
    } else {
        add_masked<4>(pixels);
    }
    census_.pixels += static_cast<std::int64_t>(pixels.count);
}

// Blue, green, red, alpha bytes: no mask to apply.
void AlphaCounter::add_plain(const StoredPixels& pixels) {
    const std::uint8_t* p = pixels.bytes;
    std::int64_t zero = 0;
    std::int64_t opaque = 0;
    // pixels.count stands for "none found"; a hit at x = 5 becomes pixels.offset + 20.
    std::size_t above = pixels.count;
    for (std::size_t x = 0; x < pixels.count; ++x, p += 4) {
        const std::uint8_t a = p[3];
        zero += a == 0 ? 1 : 0;
        opaque += a == 0xFF ? 1 : 0;
        ++census_.histogram[a >> 4];
        if (above == pixels.count && std::max({p[0], p[1], p[2]}) > a) above = x;
    }
    census_.zero += zero;
    census_.opaque += opaque;
    // An offset from an earlier batch is kept, so first means first in the order of add() calls.
    if (above < pixels.count && census_.first_above_alpha < 0) {
        census_.first_above_alpha = pixels.offset + static_cast<std::int64_t>(4 * above);
    }
}

template <int Bytes>
void AlphaCounter::add_masked(const StoredPixels& pixels) {
    const std::uint32_t mask = census_.mask;
    for (std::size_t x = 0; x < pixels.count; ++x) {
        const std::uint8_t* p = pixels.bytes + Bytes * x;
        std::uint32_t v = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
        if constexpr (Bytes == 4) v |= (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
        const std::uint32_t bits = v & mask;
        // Zero and opaque compare the raw bits, not the 8-bit value: under mask 0x8000, 0x801F is
        // opaque and 0x7FFF zero.
        census_.zero += bits == 0 ? 1 : 0;
        census_.opaque += bits == mask ? 1 : 0;
        const std::uint8_t a = alpha_.value(v);
        ++census_.histogram[a >> 4];
        if (census_.first_above_alpha < 0 &&
            std::max({masks_.red.value(v), masks_.green.value(v), masks_.blue.value(v)}) > a) {
            census_.first_above_alpha = pixels.offset + static_cast<std::int64_t>(Bytes * x);
        }
    }
}

}  // namespace pelscan
