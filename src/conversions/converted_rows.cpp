/*
 * Produces, one row at a time, the pixels a reader of the converted file sees, and counts those
 * that differ from the source. The constructor settles from the form and the two options whether
 * pixels pass through as they are; if not, row() edits the source row in place through the channel
 * tables that levels() also hands out.
 */
#include "conversions/converted_rows.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "conversions/source_picture.hpp"

namespace pelscan {

ConvertedRows::ConvertedRows(const DecodedImage& source, const BmpForm& form, bool drop_alpha,
                             bool reduce)
    : source_(source),
      form_(form),
      drop_alpha_(drop_alpha),
      keeps_skips_(form.compression == FormCompression::rle && !drop_alpha),
      same_colours_(!drop_alpha && !reduce),
      masked_(form.masked()),
      red_(form.masks.red),
      green_(form.masks.green),
      blue_(form.masks.blue),
      alpha_(form.masks.alpha) {}

const ChannelLevels& ConvertedRows::levels(int channel) const {
    switch (channel) {
        case 0:
            return red_;
        case 1:
            return green_;
        case 2:
            return blue_;
        default:
            return alpha_;
    }
}

std::int64_t ConvertedRows::row(std::int64_t y, std::span<std::uint8_t> rgba,
                                std::span<std::uint8_t> defined) const {
    source_row(source_, y, rgba, defined);
    const auto width = static_cast<std::size_t>(source_.width);
    if (same_colours_) {
        // Undefined pixels are written as transparent black, as the source reads.
        if (!keeps_skips_) std::fill(defined.begin(), defined.begin() + source_.width, 1);
        return 0;
    }
    const bool form_alpha = form_.has_alpha();
    std::int64_t changed = 0;
    for (std::size_t x = 0; x < width; ++x) {
        std::uint8_t* p = &rgba[4 * x];
        if (defined[x] == 0) {
            if (keeps_skips_) continue;
            // Now treated as a defined pixel, so with drop_alpha it turns from transparent to
            // opaque black and counts as changed.
            defined[x] = 1;  // transparent black, as the source reads
        }
        std::uint8_t was[4];
        std::memcpy(was, p, 4);
        // Alpha is forced before the masks are applied, so a form with an alpha mask stores the
        // level for 255, not for the source's alpha.
        if (drop_alpha_ || !form_alpha) p[3] = 255;
        if (masked_) {
            p[0] = red_.read_back(p[0]);
            p[1] = green_.read_back(p[1]);
            p[2] = blue_.read_back(p[2]);
            if (form_alpha) p[3] = alpha_.read_back(p[3]);
        }
        if (std::memcmp(was, p, 4) != 0) ++changed;
    }
    return changed;
}

}  // namespace pelscan
