#pragma once

#include <string>
#include <vector>

namespace pelscan::app {

// What the window program's command line asks for.
struct CommandLine {
    enum class Action { open_window, help, version, usage_error };
    Action action = Action::open_window;
    // The file to open in the window; empty: the window opens with no file.
    std::string file;
    // For a usage error: the lines for standard error.
    std::string error;
};

// Reads the arguments after the program's name: at most one FILE, or --help
// (-h) or --version alone; "--" ends the options.
CommandLine read_command_line(const std::vector<std::string>& args);

}  // namespace pelscan::app
