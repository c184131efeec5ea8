#pragma once

#include <string>

#include "cli/terminal.hpp"

namespace pelscan::cli {

// The window's commands, run from the terminal through the same controller.
enum class WindowCommand { header, palette, frequency, grey, rotate };

struct WindowCall {
    WindowCommand command = WindowCommand::header;
    std::string file;
    std::string angle = "0";  // rotate
    std::string out;          // grey and rotate: where the result goes
    bool json = false;        // header, palette, frequency: one JSON line instead of text
};

// Opens the file as the window would, runs the command and prints or writes
// its result. A refusal prints the window's message on err. Returns the exit
// status; throws FileError when OUT cannot be written.
int run_window_command(const WindowCall& call, const Terminal& terminal);

}  // namespace pelscan::cli
