#pragma once

#include <ostream>

namespace pelscan::cli {

// Exit statuses of pelscan-cli.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitRefused = 1;  // the window would refuse, or a file failed
inline constexpr int kExitUsage = 2;
// report: a line or an input could not be read and is left out of the report.
inline constexpr int kExitSkipped = 3;

// Where one call of pelscan-cli prints: results to `out`, messages to `err`,
// and updating progress lines to `err` when `progress` is set (a terminal).
struct Terminal {
    std::ostream& out;
    std::ostream& err;
    bool progress;
};

}  // namespace pelscan::cli
