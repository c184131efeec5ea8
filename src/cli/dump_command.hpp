#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/terminal.hpp"

namespace pelscan::cli {

// dump FILE [--offset N] [--length N] [--json]
struct DumpCall {
    std::string file;
    std::optional<std::int64_t> offset;
    std::optional<std::int64_t> length;
    bool json = false;
};

// Prints the bytes of FILE from `offset` (0 when not given), `length` bytes of
// them, or the headers, the colour table and the first pixel rows when no
// length is given; a range past the end of the file is cut there with a note.
int run_dump(const DumpCall& call, const Terminal& terminal);

}  // namespace pelscan::cli
