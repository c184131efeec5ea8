#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/terminal.hpp"

namespace pelscan::cli {

// Runs one call of pelscan-cli; `args` are the arguments after the program
// name. Results go to `out`, messages to `err`, and the progress caption to
// `err` as an updating line when `progress_on_err` is set. Returns the exit status.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool progress_on_err);

}  // namespace pelscan::cli
