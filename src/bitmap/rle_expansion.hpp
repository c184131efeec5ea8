#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelscan {

// Expands a run-length-encoded picture (8-bit RLE8 or 4-bit RLE4, bottom-up,
// 40-byte or longer information header) into an uncompressed 8-bit BMP with
// the same colour table. Pixels that the codes never reach (a stream cut short,
// early line ends, jumps) are index 0, so a decoder shown the result never
// shows memory that is not the file's. nullopt when the file is not such a
// picture, its table is not inside the file, or the expanded rows would
// exceed `max_pixel_bytes`.
std::optional<std::vector<std::uint8_t>> expand_rle_bitmap(std::span<const std::uint8_t> bytes,
                                                           std::uint64_t max_pixel_bytes);

}  // namespace pelscan
