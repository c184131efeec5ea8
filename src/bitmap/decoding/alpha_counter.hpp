#pragma once

#include "bitmap/decoding/alpha_census.hpp"
#include "bitmap/decoding/mask_channel.hpp"
#include "bitmap/decoding/masked_rows.hpp"

namespace pelscan {

// Counts the alpha of 16- and 32-bit rows as the decoder reads them.
class AlphaCounter {
  public:
    AlphaCounter(const BmpLayout& layout, const ChannelMasks& masks);

    void add(const StoredPixels& pixels, int bits);
    const AlphaCensus& census() const { return census_; }

  private:
    template <int Bytes>
    void add_masked(const StoredPixels& pixels);
    void add_plain(const StoredPixels& pixels);

    AlphaCensus census_;
    const ChannelMasks& masks_;
    MaskChannel alpha_;
    bool plain_ = false;  // 8-bit colours in their usual places, alpha the fourth byte
};

}  // namespace pelscan
