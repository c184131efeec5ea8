#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bitmap/box_reduction.hpp"

namespace pelscan::cli {

// pelscan-cli render FILE OUT.png [--box WxH]: the decoded picture as an RGBA
// PNG, at full size or reduced into the box as the preview reduces it.
struct RenderCall {
    std::string file;
    std::string out;
    std::optional<PictureSize> box;
};

// The call from the arguments after "render", or nothing for a usage error.
// --box WxH (or --box=WxH) may stand anywhere among them.
std::optional<RenderCall> parse_render(const std::vector<std::string>& operands);

// Writes OUT (through a temporary file renamed into place) and returns the exit
// status; refusals and file errors go to `err`.
int run_render(const RenderCall& call, std::ostream& err);

// The whole command: `args` start with "render". Usage errors print the usage
// to `err` and return the usage status.
int render_command(const std::vector<std::string>& args, std::ostream& err);

}  // namespace pelscan::cli
