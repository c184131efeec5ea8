/*
 * Sorts the arguments in one pass from left to right, returning at once on an unknown option or a
 * help or version request, and counts the files only after the loop; the caller does the printing
 * and opening.
 */
#include "app/command_line.hpp"

#include "bitmap/text/text_format.hpp"
#include "texts/messages.hpp"

namespace pelscan::app {

namespace {

CommandLine usage_error(const std::string& mistake) {
    CommandLine line;
    line.action = CommandLine::Action::usage_error;
    line.error = "pelscan: " + mistake + "\n" + std::string(messages::kWindowUsageHint);
    return line;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    bool options_end = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        // An empty argument and a lone "-" count as files, and testing for empty first keeps
        // arg[0] meaningful. After "--", even "--help" is a file name.
        if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            options_end = true;
        } else if (arg == "--help" || arg == "-h" || arg == "--version") {
            if (args.size() != 1) return usage_error(arg + " stands alone");
            line.action =
                arg == "--version" ? CommandLine::Action::version : CommandLine::Action::help;
            return line;
        } else {
            return usage_error("unknown option \"" + arg + "\"");
        }
    }
    if (files.size() > 1)
        return usage_error("one FILE at most, not " +
                           decimal_text(static_cast<std::int64_t>(files.size())));
    if (!files.empty()) line.file = files.front();
    return line;
}

}  // namespace pelscan::app
