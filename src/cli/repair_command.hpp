#pragma once

#include <string>

#include "cli/terminal.hpp"

namespace pelscan::cli {

struct RepairCall {
    std::string file;
    std::string out;
    bool dry_run = false;
    bool json = false;
    bool pad = false;  // complete pixel rows cut off by the end of the file
};

// pelscan-cli repair FILE OUT: the changes a conservative repair makes, as
// lines or one JSON object, and the repaired copy written to OUT unless this
// is a dry run. OUT is written only when there is something to repair and no
// error remains after it. Exit status 0 when OUT was written (or would be),
// 1 when it was not: nothing to repair, an error remains, or a file failed.
int run_repair(const RepairCall& call, const Terminal& terminal);

}  // namespace pelscan::cli
