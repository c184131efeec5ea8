#pragma once

#include <cstddef>
#include <cstdint>

#include "bitmap/decoding/decode_fault.hpp"
#include "bitmap/decoding/mask_channel.hpp"

namespace pelscan {

// `count` stored pixels of one row: their bytes, and the file offset of the first.
struct StoredPixels {
    const std::uint8_t* bytes = nullptr;
    std::size_t count = 0;
    std::int64_t offset = 0;
};

// Decodes a row of 16- or 32-bit (`bits`) pixels by their masks into `rgba`,
// one RGBA word (see rgba_word) a pixel; a null `rgba` wants no colours.
// Either way notes in `faults` the first pixel with bits no mask covers
// (bits_outside_masks), or for uncompressed 32 bits the first whose unused
// fourth byte is set (unused_byte_set).
void masked_row(const ChannelMasks& masks, int bits, const StoredPixels& pixels,
                std::uint32_t* rgba, DecodeFaults& faults);

}  // namespace pelscan
