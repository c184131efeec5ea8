#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/terminal.hpp"

namespace pelscan::cli {

// dump FILE [--offset N] [--length N] [--json]
struct DumpCall {
    std::string file;
    std::optional<std::int64_t> offset;
    std::optional<std::int64_t> length;
    bool json = false;
};

// A byte offset or count as given on the command line: decimal or 0x hex,
// 0 or more; nothing for anything else (a sign, other characters, too large).
std::optional<std::int64_t> byte_count_value(std::string_view text);

// Prints the bytes of FILE from `offset` (0 when not given), `length` bytes of
// them, or the headers, the colour table and the first pixel rows when no
// length is given; a range past the end of the file is cut there with a note.
int run_dump(const DumpCall& call, const Terminal& terminal);

}  // namespace pelscan::cli
