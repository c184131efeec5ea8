/*
 * Fills three 256-entry tables in the constructor, so that storing a channel value and reading it
 * back are plain lookups. Levels are tried against MaskChannel, the decoder's own reader, so the
 * tables agree with what decoding gives.
 */
#include "conversions/channel_levels.hpp"

#include <cstdlib>

#include "bitmap/decoding/mask_channel.hpp"

namespace pelscan {

ChannelLevels::ChannelLevels(int bits) : bits_(bits) {
    // Without bits the tables stay zero and no value counts as exact.
    if (bits <= 0) return;
    const std::uint32_t max =
        static_cast<std::uint32_t>((std::uint64_t{1} << static_cast<unsigned>(bits)) - 1);
    const MaskChannel reader(max);
    for (int v = 0; v < 256; ++v) {
        // The nearest level lies within one of v's own place on the scale.
        const std::int64_t centre = (std::int64_t{v} * max + 127) / 255;
        std::uint32_t best = 0;
        int best_distance = 256;
        // At 5 bits, v = 128 gives centre 16; 15, 16 and 17 read back as 123, 132 and 140, so 16
        // wins.
        for (std::int64_t q = centre - 1; q <= centre + 1; ++q) {
            if (q < 0 || q > static_cast<std::int64_t>(max)) continue;
            const auto level = static_cast<std::uint32_t>(q);
            const int distance = std::abs(reader.value(level) - v);
            const bool nearer = distance < best_distance;
            const bool as_near_and_even = distance == best_distance && level % 2 == 0;
            if (nearer || as_near_and_even) {
                best = level;
                best_distance = distance;
            }
        }
        stored_[static_cast<std::size_t>(v)] = best;
        read_back_[static_cast<std::size_t>(v)] = reader.value(best);
        exact_[static_cast<std::size_t>(v)] = best_distance == 0;
    }
}

std::int64_t ChannelLevels::levels() const {
    if (bits_ >= 8) return 256;
    return std::int64_t{1} << bits_;
}

}  // namespace pelscan
