/*
 * Hands out the pool's blocks in rising order and links each one to the end of its red's chain.
 */
#include "reports/colours_by_red.hpp"

#include <algorithm>

namespace pelscan {

// Of the 512 extra blocks, clear() opens 256 and has_room() sets 256 aside for begun blocks that
// fill up, so capacity() colours fit after a clear.
ColoursByRed::ColoursByRed(std::size_t colours)
    : blocks_(std::max<std::size_t>((colours + kBlockColours - 1) / kBlockColours, 1) +
              std::size_t{2} * kReds),
      pool_(blocks_ * kBlockColours),
      chain_(blocks_) {
    clear();
}

// The pool keeps its old contents; they are overwritten as blocks are reopened.
void ColoursByRed::clear() {
    used_ = 0;
    for (std::uint32_t red = 0; red < kReds; ++red) {
        first_[red] = kNone;
        last_[red] = kNone;
        open_block(red);
    }
}

void ColoursByRed::open_block(std::uint32_t red) {
    const auto b = static_cast<std::uint32_t>(used_++);
    chain_[b] = kNone;
    if (last_[red] == kNone) {
        first_[red] = b;
    } else {
        chain_[last_[red]] = b;
    }
    last_[red] = b;
    next_[red] = pool_.data() + std::size_t{b} * kBlockColours;
}

}  // namespace pelscan
