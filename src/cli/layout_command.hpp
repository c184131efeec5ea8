#pragma once

#include <string>

#include "cli/terminal.hpp"

namespace pelscan::cli {

// pelscan-cli layout FILE: the byte map, every region from byte 0 to the end
// and the bytes two structures claim, as a table or one JSON line.
int run_layout_command(const std::string& path, bool json, const Terminal& terminal);

}  // namespace pelscan::cli
