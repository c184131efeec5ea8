#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "bitmap/decoding/alpha_mode.hpp"
#include "bitmap/decoding/box_reduction.hpp"

namespace pelscan::cli {

// pelscan-cli render FILE OUT.png [--box WxH]: the decoded picture as an RGBA
// PNG, at full size or reduced into the box as the preview reduces it.
struct RenderCall {
    std::string file;
    std::string out;
    std::optional<PictureSize> box;
    // The element of an OS/2 bitmap array to picture; the first bitmap when not given.
    std::optional<std::int64_t> index;
    // Converted to sRGB through the colour space the file declares.
    bool colour_managed = false;
    // --alpha: how the pixels' alpha is taken; automatic keeps the decoder's.
    AlphaMode alpha = AlphaMode::automatic;
};

// The element number of --index: 0 to 2^31 - 1; nothing for any other text.
std::optional<std::int64_t> element_index(std::string_view text);

// The box of --box: "240x180", each side from 1 to 1,000,000 pixels; nothing
// for any other text.
std::optional<PictureSize> box_size(std::string_view text);

// Writes OUT (through a temporary file renamed into place) and returns the exit
// status; refusals and file errors go to `err`.
int run_render(const RenderCall& call, std::ostream& err);

}  // namespace pelscan::cli
