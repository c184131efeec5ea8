/*
 * Decodes one row of masked pixels and, in the same pass, ORs the pixels together to learn whether
 * any bit lies outside the masks. masked_row picks the loop by pixel size, by whether colours are
 * wanted and by whether the masks are the plain ones. The loop's result goes to note_stray, which
 * walks the row again only when there is something new to report, so an ordinary row costs one
 * pass.
 */
#include "bitmap/decoding/masked_rows.hpp"

namespace pelscan {

namespace {

// Builds the value byte by byte, so neither the machine's byte order nor the alignment of `p`
// matters.
template <int Bytes>
std::uint32_t little_value(const std::uint8_t* p) {
    if constexpr (Bytes == 2) {
        return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
    } else {
        return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
               (std::uint32_t{p[3]} << 24);
    }
}

// The bits no mask covers, of every pixel together.
template <int Bytes>
std::uint32_t stray_bits(const StoredPixels& pixels, std::uint32_t covered) {
    std::uint32_t all = 0;
    for (std::size_t x = 0; x < pixels.count; ++x) {
        all |= little_value<Bytes>(pixels.bytes + Bytes * x);
    }
    // With covered 0x7FFF, a single pixel of 0x8000 anywhere in the row leaves 0x8000.
    return all & ~covered;
}

// Notes the first pixel with stray bits, once a row has shown there is one.
// Uncompressed 32-bit pixels leave their fourth byte unused, and writers
// often keep alpha there: a lesser fault than bits outside chosen masks.
template <int Bytes>
void note_stray(const ChannelMasks& masks, std::uint32_t stray, const StoredPixels& pixels,
                DecodeFaults& faults) {
    if (stray == 0) return;
    const bool unused_byte = Bytes == 4 && masks.plain_32 && masks.unused_fourth_byte;
    const DecodeFaultKind kind =
        unused_byte ? DecodeFaultKind::unused_byte_set : DecodeFaultKind::bits_outside_masks;
    // A kind already noted needs no search, which spares later rows the second pass.
    if (faults.has(kind)) return;
    for (std::size_t x = 0; x < pixels.count; ++x) {
        if ((little_value<Bytes>(pixels.bytes + Bytes * x) & ~masks.covered) != 0) {
            const auto at = pixels.offset + static_cast<std::int64_t>(Bytes * x);
            // The unused byte is the last of the four: in a row at offset 54, pixel 2 starts at 62
            // and the fault is noted at 65.
            faults.note(kind, unused_byte ? at + 3 : at);
            return;
        }
    }
}

std::uint32_t masked16_colours(const ChannelMasks& masks, const StoredPixels& pixels,
                               std::uint32_t* out) {
    // Both paths give the same colours, since channel_masks fills the table by calling colour for
    // each value.
    const std::uint32_t* colours = masks.colours_16.empty() ? nullptr : masks.colours_16.data();
    std::uint32_t stray = 0;
    for (std::size_t x = 0; x < pixels.count; ++x) {
        const std::uint32_t v = little_value<2>(pixels.bytes + 2 * x);
        out[x] = colours != nullptr ? colours[v] : masks.colour(v);
        stray |= v;
    }
    return stray & ~masks.covered;
}

// 8-bit channels in their usual places: the bytes move as they are.
std::uint32_t plain32_colours(const ChannelMasks& masks, const StoredPixels& pixels,
                              std::uint8_t* out) {
    const bool alpha = masks.alpha.present();
    const std::uint8_t* src = pixels.bytes;
    std::uint32_t fourth = 0;
    for (std::size_t x = 0; x < pixels.count; ++x, src += 4, out += 4) {
        // Stored order is blue, green, red, so the first and third bytes swap: 10 20 30 becomes 30
        // 20 10.
        out[0] = src[2];
        out[1] = src[1];
        out[2] = src[0];
        out[3] = alpha ? src[3] : 255;
        fourth |= std::uint32_t{src[3]};
    }
    // The gathered fourth bytes move to bits 24-31, where they stand in the pixel value, so the
    // result compares with `covered` as the other loops' results do. With an alpha mask, all 32
    // bits are covered and nothing can be stray.
    return alpha ? 0 : fourth << 24;
}

// The general path for 32-bit masks of any width or place, scaling each channel on its own.
std::uint32_t masked32_colours(const ChannelMasks& masks, const StoredPixels& pixels,
                               std::uint8_t* out) {
    const bool alpha = masks.alpha.present();
    std::uint32_t stray = 0;
    for (std::size_t x = 0; x < pixels.count; ++x, out += 4) {
        const std::uint32_t v = little_value<4>(pixels.bytes + 4 * x);
        out[0] = masks.red.value(v);
        out[1] = masks.green.value(v);
        out[2] = masks.blue.value(v);
        out[3] = alpha ? masks.alpha.value(v) : 255;
        stray |= v;
    }
    return stray & ~masks.covered;
}

}  // namespace

void masked_row(const ChannelMasks& masks, int bits, const StoredPixels& pixels,
                std::uint32_t* rgba, DecodeFaults& faults) {
    // Any other `bits` is read as 32, so callers must pass 16 or 32.
    if (bits == 16) {
        const std::uint32_t stray = rgba == nullptr ? stray_bits<2>(pixels, masks.covered)
                                                    : masked16_colours(masks, pixels, rgba);
        note_stray<2>(masks, stray, pixels, faults);
        return;
    }
    // Written as bytes, the channels land in memory as red, green, blue, alpha on any byte order.
    // A null `rgba` stays null and takes the branch that writes nothing.
    auto* out = reinterpret_cast<std::uint8_t*>(rgba);
    std::uint32_t stray = 0;
    if (rgba == nullptr) {
        stray = stray_bits<4>(pixels, masks.covered);
    } else if (masks.plain_32) {
        stray = plain32_colours(masks, pixels, out);
    } else {
        stray = masked32_colours(masks, pixels, out);
    }
    note_stray<4>(masks, stray, pixels, faults);
}

}  // namespace pelscan
