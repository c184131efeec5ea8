#pragma once

#include <cstdint>
#include <span>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "conversions/bmp_form.hpp"
#include "conversions/channel_levels.hpp"

namespace pelscan {

// The picture as a converted file holds it, row by row: the source's colours,
// made opaque where the form has no alpha (or the user drops it), rounded to
// the levels of the form's masks. Run-length forms keep the source's
// undefined pixels as skips; every other form writes them as transparent
// black (opaque black once alpha is dropped).
class ConvertedRows {
  public:
    // Without `drop_alpha` and `reduce` the colours are the source's own (a
    // form that cannot hold them was refused before).
    ConvertedRows(const DecodedImage& source, const BmpForm& form, bool drop_alpha, bool reduce);

    std::int64_t width() const { return source_.width; }
    std::int64_t height() const { return source_.height; }
    // Row y (0 = top): RGBA as a reader of the new file reads it, and 1 in
    // `defined` for each pixel the new file defines. Returns how many pixels
    // of the row differ from the source's.
    std::int64_t row(std::int64_t y, std::span<std::uint8_t> rgba,
                     std::span<std::uint8_t> defined) const;
    // The value stored for a channel value under the form's masks (16 and 32 bits).
    const ChannelLevels& levels(int channel) const;

  private:
    const DecodedImage& source_;
    BmpForm form_;
    bool drop_alpha_;
    bool keeps_skips_;
    bool same_colours_;
    bool masked_;
    ChannelLevels red_;
    ChannelLevels green_;
    ChannelLevels blue_;
    ChannelLevels alpha_;
};

}  // namespace pelscan
