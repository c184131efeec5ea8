// The window program's command line: read as a pure function, and the built
// program run with no display needed for what opens no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "cli/run_program.hpp"
#include "texts/messages.hpp"

namespace pelscan {
namespace {

using app::CommandLine;
using Action = CommandLine::Action;

// Each case gives the arguments without the program's name and the whole result expected, so a
// usage error must also leave the file empty and a good line must leave the error empty.
TEST(WindowCommandLine, ReadsAtMostOneFileOrHelpOrVersionAlone) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string file;
        std::string error;
    };
    const std::string hint = "\nSee 'pelscan --help'.\n";
    // A lone "-" is a file name, not an option, and after "--" even "--help" is one. The count in
    // the "at most" message is of files only: "--" with three names reports 3.
    const std::vector<Case> cases = {
        {{}, Action::open_window, "", ""},
        {{"a.bmp"}, Action::open_window, "a.bmp", ""},
        {{"-"}, Action::open_window, "-", ""},
        {{"--", "-odd.bmp"}, Action::open_window, "-odd.bmp", ""},
        {{"--", "--help"}, Action::open_window, "--help", ""},
        {{"--help"}, Action::help, "", ""},
        {{"-h"}, Action::help, "", ""},
        {{"--version"}, Action::version, "", ""},
        {{"a.bmp", "b.bmp"}, Action::usage_error, "", "pelscan: one FILE at most, not 2" + hint},
        {{"--", "a.bmp", "b.bmp", "c"},
         Action::usage_error,
         "",
         "pelscan: one FILE at most, not 3" + hint},
        {{"--bogus"}, Action::usage_error, "", "pelscan: unknown option \"--bogus\"" + hint},
        {{"a.bmp", "-x"}, Action::usage_error, "", "pelscan: unknown option \"-x\"" + hint},
        {{"--help", "a.bmp"}, Action::usage_error, "", "pelscan: --help stands alone" + hint},
        {{"a.bmp", "--version"}, Action::usage_error, "", "pelscan: --version stands alone" + hint},
    };
    for (const Case& c : cases) {
        const CommandLine line = app::read_command_line(c.args);
        std::string shown;
        // The arguments joined by spaces label a failure, since the loop runs all cases in one
        // test.
        for (const std::string& arg : c.args) shown += arg + " ";
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.file, c.file) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
    }
}

// Help, the version and usage errors need no display: run with an offscreen
// platform, the program must end by itself without making a window.
TEST(WindowProgram, AnswersWithoutAWindow) {
    const std::vector<std::pair<std::string, std::string>> environment = {
        {"QT_QPA_PLATFORM", "offscreen"}};
    // Runs the built program with the offscreen platform set and collects its exit status and both
    // output streams.
    const auto run = [&](const std::vector<std::string>& args) {
        return testing::run_program(PELSCAN_WINDOW_PATH, args, environment);
    };

    const auto help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, messages::kWindowUsage);
    EXPECT_EQ(help.err, "");

    const auto version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version text has no line end of its own; the expected output adds one, while the usage
    // text is compared as it stands.
    EXPECT_EQ(version.out, messages::version_text() + "\n");

    // "-platform xcb" is an option Qt itself understands; here it must be refused like any unknown
    // option, not taken by the toolkit.
    const std::vector<std::vector<std::string>> mistakes = {
        {"a.bmp", "b.bmp"}, {"--bogus"}, {"-platform", "xcb"}};
    for (const auto& args : mistakes) {
        const auto result = run(args);
        EXPECT_EQ(result.status, 2) << args[0];
        EXPECT_EQ(result.out, "") << args[0];
        // The program must print exactly what read_command_line returns for the same arguments,
        // which ties the process to the function tested above. Standard output stays empty, so a
        // script reading it gets no error text.
        EXPECT_EQ(result.err, app::read_command_line(args).error) << args[0];
    }
}

}  // namespace
}  // namespace pelscan
