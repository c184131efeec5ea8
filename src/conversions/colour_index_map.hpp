#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pelscan {

// Up to 256 distinct RGBA words and the index of each, in the order they were
// added: a palette being made, and the lookup from a colour to its entry.
class ColourIndexMap {
  public:
    ColourIndexMap() { slots_.fill(kEmpty); }

    // The colour's index, or -1 when it is not in the map.
    int find(std::uint32_t colour) const {
        for (std::size_t at = hash(colour);; at = (at + 1) % kSlots) {
            const int index = slots_[at];
            if (index == kEmpty) return -1;
            if (colours_[static_cast<std::size_t>(index)] == colour) return index;
        }
    }
    // Adds the colour unless it is there or the map is full; false when full.
    bool add(std::uint32_t colour) {
        std::size_t at = hash(colour);
        for (; slots_[at] != kEmpty; at = (at + 1) % kSlots) {
            if (colours_[static_cast<std::size_t>(slots_[at])] == colour) return true;
        }
        if (colours_.size() == kMostColours) return false;
        slots_[at] = static_cast<std::int16_t>(colours_.size());
        colours_.push_back(colour);
        return true;
    }
    const std::vector<std::uint32_t>& colours() const { return colours_; }

  private:
    static constexpr std::size_t kMostColours = 256;
    static constexpr std::size_t kSlots = 1024;  // never more than a quarter full
    static constexpr std::int16_t kEmpty = -1;
    static std::size_t hash(std::uint32_t colour) {
        return (colour * 2654435761U) >> 22;  // the top 10 bits
    }
    std::array<std::int16_t, kSlots> slots_{};
    std::vector<std::uint32_t> colours_;
};

}  // namespace pelscan
