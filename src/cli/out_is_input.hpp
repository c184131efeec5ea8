#pragma once

#include <ostream>
#include <string>

namespace pelscan::cli {

// Whether OUT is the input file itself, under whatever name; a command that
// would replace its own input refuses, and this prints the refusal on `err`.
// An empty or missing OUT is never the input.
bool refuse_out_is_input(const std::string& file, const std::string& out, std::ostream& err);

}  // namespace pelscan::cli
