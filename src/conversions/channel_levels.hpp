#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace pelscan {

// How the 8-bit values of one colour channel are stored under a mask `bits`
// wide, and what a reader makes of them again (the decoder's scaling:
// v * 255 / max, rounded to nearest).
class ChannelLevels {
  public:
    explicit ChannelLevels(int bits);

    int bits() const { return bits_; }
    // Whether some stored value reads back as exactly `v`.
    bool exact(std::uint8_t v) const { return exact_[v]; }
    // The stored value for `v`: the exact one, or else the nearest level
    // (of two as near, the even one).
    std::uint32_t stored(std::uint8_t v) const { return stored_[v]; }
    // What stored(v) reads back as.
    std::uint8_t read_back(std::uint8_t v) const { return read_back_[v]; }
    // How many levels the mask holds: 2^bits, capped at 256 (no more can differ).
    std::int64_t levels() const;

  private:
    int bits_;
    std::array<std::uint32_t, 256> stored_{};
    std::array<std::uint8_t, 256> read_back_{};
    std::bitset<256> exact_;
};

}  // namespace pelscan
