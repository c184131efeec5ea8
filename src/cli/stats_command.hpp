#pragma once

#include <string>

#include "cli/terminal.hpp"

namespace pelscan::cli {

// stats FILE [--json]
struct StatsCall {
    std::string file;
    bool json = false;
};

// Prints how the picture of FILE uses its palette indices or colours, as
// "name TAB value" lines or one line of JSON. A picture that cannot be decoded
// is refused. Returns the exit status; throws FileError when FILE cannot be read.
int run_stats(const StatsCall& call, const Terminal& terminal);

}  // namespace pelscan::cli
