#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pelscan::testing {

struct ProgramResult {
    int status = -1;  // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// What the program's standard output is.
enum class Output { captured, closed };

// Runs a program to its end with standard input from /dev/null and standard
// output and error captured in files (never a terminal), or standard output
// closed. `environment` adds or replaces variables of this process's environment.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& environment = {},
                          Output output = Output::captured);

}  // namespace pelscan::testing
