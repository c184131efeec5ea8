#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/embedded_stream.hpp"
#include "bitmap/decoding/mask_channel.hpp"
#include "bitmap/files/byte_source.hpp"
#include "bitmap/format/pixel_form.hpp"

namespace pelscan {

// Everything decided from the headers before a pixel is read.
struct DecodePlan {
    PixelForm form = PixelForm::indexed;
    std::int64_t width = 0;
    std::int64_t rows = 0;
    bool top_down = false;
    int bits = 0;
    std::int64_t pixel_offset = 0;
    std::int64_t stride = 0;  // uncompressed rows
    // Indexed pictures: colours of every index the bit count allows; indices
    // at or past `entries` lie past the colour table and are black.
    std::array<std::uint32_t, 256> palette{};
    std::int64_t entries = 0;
    bool all_indices_in_table = true;
    ChannelMasks masks;  // masked pictures

    const PixelFormTraits& traits() const { return pixel_form_traits(form); }
    bool indexed() const { return traits().indexed; }
    // Pictures made by codes, whose pixels keep the code they came from.
    bool coded() const { return traits().coded(); }
    std::int64_t picture_row(std::int64_t stored_row) const {
        return top_down ? stored_row : rows - 1 - stored_row;
    }
};

// Reads the headers of the picture (in an OS/2 bitmap array those of
// `element`) and plans its decoding: the report gets the layout and what
// the plan found, or, with no plan, why there is none.
std::optional<DecodePlan> plan_decode(ByteSource& source, DecodeReport& report,
                                      std::int64_t element);

// The format of the embedded stream the report names.
EmbeddedFormat embedded_format(const DecodeReport& report);

}  // namespace pelscan
