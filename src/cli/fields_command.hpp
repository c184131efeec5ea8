#pragma once

#include <string>

#include "cli/terminal.hpp"

namespace pelscan::cli {

// pelscan-cli fields FILE: every header field with its offset, size, bytes,
// value and meaning, as a table or one JSON line. Returns the exit status.
int run_fields_command(const std::string& path, bool json, const Terminal& terminal);

}  // namespace pelscan::cli
