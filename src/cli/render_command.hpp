#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "bitmap/box_reduction.hpp"

namespace pelscan::cli {

// pelscan-cli render FILE OUT.png [--box WxH]: the decoded picture as an RGBA
// PNG, at full size or reduced into the box as the preview reduces it.
struct RenderCall {
    std::string file;
    std::string out;
    std::optional<PictureSize> box;
};

// The box of --box: "240x180", each side from 1 to 1,000,000 pixels; nothing
// for any other text.
std::optional<PictureSize> box_size(std::string_view text);

// Writes OUT (through a temporary file renamed into place) and returns the exit
// status; refusals and file errors go to `err`.
int run_render(const RenderCall& call, std::ostream& err);

}  // namespace pelscan::cli
