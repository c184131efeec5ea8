#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_run.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // An updating line only makes sense on a terminal; logs and pipes get none.
    return pelscan::cli::run_cli(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
