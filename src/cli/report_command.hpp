#pragma once

#include <istream>
#include <string>
#include <vector>

#include "cli/report_writer.hpp"
#include "cli/terminal.hpp"

namespace pelscan::cli {

// pelscan-cli report [--format F] [--thumbnails] [JSONL...]: saved check
// --json lines (from one run or from many machines, joined) written as the
// report check --format F gives for the same files, byte for byte. Standard
// input when no file is named. Exit status as check's: 1 when a file has an
// error, or when an input cannot be read or holds a line that is no check line.
struct ReportCall {
    std::vector<std::string> inputs;
    ReportSettings settings;
    std::string out;
};

int run_report_command(const ReportCall& call, const Terminal& terminal,
                       std::istream& standard_input);

}  // namespace pelscan::cli
