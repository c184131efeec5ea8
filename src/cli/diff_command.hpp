#pragma once

#include <cstddef>
#include <string>

#include "cli/terminal.hpp"

namespace pelscan::cli {

struct DiffCall {
    std::string a;
    std::string b;
    bool json = false;
    std::string png;         // where to write the picture of the differences; empty: none
    std::size_t limit = 10;  // differing pixels listed
};

// pelscan-cli diff A B: how two BMP files differ, in fields, byte map,
// colour table and decoded pixels. Exit status as cmp's: 0 the same,
// 1 different, 2 trouble (a file that cannot be read, a PNG not written),
// and then nothing is written.
int run_diff(const DiffCall& call, const Terminal& terminal);

}  // namespace pelscan::cli
