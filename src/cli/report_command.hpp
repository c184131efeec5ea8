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
// input when no file is named. A line that is no check line, or an input that
// cannot be opened, is named on standard error and left out, and the report is
// still written whole. Exit status: 3 when anything was left out, else 1 when a
// file has an error, else 0.
struct ReportCall {
    std::vector<std::string> inputs;
    ReportSettings settings;
    std::string out;
};

int run_report_command(const ReportCall& call, const Terminal& terminal,
                       std::istream& standard_input);

}  // namespace pelscan::cli
