#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bitmap/files/large_array.hpp"

namespace pelscan {

// 24-bit colours held back and grouped by their red byte, so that they can be
// counted one red at a time: the counters of one red then stay in the
// processor's cache, where counting a picture of millions of colours pixel by
// pixel misses it on nearly every pixel. A colour comes as 0xRRxxxx, red in
// its top byte; each red keeps the other 16 bits of its colours in blocks of
// 4 KiB taken in turn from one pool, chained in the order the red filled them.
class ColoursByRed {
  public:
    static constexpr std::size_t kBlockBytes = 4096;
    static constexpr std::size_t kBlockColours = kBlockBytes / sizeof(std::uint16_t);
    static constexpr std::uint32_t kReds = 256;

    // Room for at least `colours` colours between two clears.
    explicit ColoursByRed(std::size_t colours);

    // How many colours fit after a clear.
    std::size_t capacity() const { return (blocks_ - std::size_t{2} * kReds) * kBlockColours; }

    // False when `colours` more might not fit: count those held and clear first.
    // Adding them fills at most the block each red has begun, and then whole new ones.
    bool has_room(std::size_t colours) const {
        return used_ + kReds + colours / kBlockColours <= blocks_;
    }

    void add(std::uint32_t colour) {
        const std::uint32_t red = colour >> 16;
        std::uint16_t* next = next_[red];
        *next++ = static_cast<std::uint16_t>(colour);
        next_[red] = next;
        // Blocks lie on 4 KiB boundaries: a full one ends where the next begins.
        if (reinterpret_cast<std::uintptr_t>(next) % kBlockBytes == 0) open_block(red);
    }

    // Calls f(red, low_bits, n) for the colours held, red by red, a block at a time.
    template <typename F>
    void each(F f) const {
        const std::uint16_t* pool = pool_.data();
        for (std::uint32_t red = 0; red < kReds; ++red) {
            for (std::uint32_t b = first_[red]; b != kNone; b = chain_[b]) {
                const std::uint16_t* start = pool + std::size_t{b} * kBlockColours;
                const std::size_t n = chain_[b] == kNone
                                          ? static_cast<std::size_t>(next_[red] - start)
                                          : kBlockColours;
                f(red, start, n);
            }
        }
    }

    void clear();

  private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    void open_block(std::uint32_t red);

    std::size_t blocks_;
    LargeArray<std::uint16_t> pool_;    // mapped from the system: it starts on a page
    std::vector<std::uint32_t> chain_;  // the block after each block of its red
    std::size_t used_ = 0;
    std::uint16_t* next_[kReds];  // where each red's next colour goes
    std::uint32_t first_[kReds];
    std::uint32_t last_[kReds];
};

}  // namespace pelscan
