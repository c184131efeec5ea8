// pelscan-cli check over trees and lists of files: -r, --files-from, -0 and -j
// print exactly what checking each file alone prints, in input order, and a
// file that vanished or cannot be read is one report, never the end of the run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/check_file_source.hpp"
#include "cli/cli_fixture.hpp"
#include "cli/cli_run.hpp"

namespace pelscan {
namespace {

namespace fs = std::filesystem;
using testing::CliTest;
using testing::ProgramResult;

// What `pelscan-cli check ARGS FILE` prints for one file, run in this process.
std::string checked_alone(const std::string& path, const std::vector<std::string>& args = {}) {
    // The file goes last, after the options. The exit status is dropped, as callers compare
    // printed text only; the errors that check finds are part of that text.
    std::ostringstream out, err;
    std::vector<std::string> call = {"check"};
    call.insert(call.end(), args.begin(), args.end());
    call.push_back(path);
    cli::run_cli(call, out, err, false);
    return out.str();
}

// Entries other than .bmp files are left out. A missing folder throws from directory_iterator
// here, so the suite must be present. Sorting gives the copies a fixed order.
std::vector<std::string> suite_files() {
    std::vector<std::string> files;
    for (const char* folder : {"b", "g", "q", "x"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(PELSCAN_BMPSUITE_DIR) / folder)) {
            if (entry.path().extension() == ".bmp") files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Builds the tree the tests walk and knows the order in which its files should be reported.
class CheckManyFilesTest : public CliTest {
  protected:
    // The suite's files copied `copies` times into copy-00/ copy-01/ ..., plus
    // a name whose file is gone (a link to nothing) and a named pipe, which
    // nothing can read as a file. Returns the names in the order a walk gives them.
    std::vector<std::string> make_tree(int copies) {
        const std::vector<std::string> suite = suite_files();
        std::vector<std::string> walked;
        for (int copy = 0; copy < copies; ++copy) {
            char name[16];
            std::snprintf(name, sizeof name, "copy-%02d", copy);
            const fs::path folder = fs::path(files.path()) / "tree" / name;
            fs::create_directories(folder);
            for (const std::string& file : suite) {
                // The suite folder's name goes in front, as in "g-" plus the file name, so that
                // files of the same name from two folders do not collide. copy_file fails when the
                // target exists.
                const fs::path target = folder / (fs::path(file).parent_path().filename().string() +
                                                  "-" + fs::path(file).filename().string());
                fs::copy_file(file, target);
                walked.push_back(target.string());
            }
        }
        const fs::path odd = fs::path(files.path()) / "tree" / "odd";
        fs::create_directories(odd);
        // The target is not created, so the name is listed by a walk but cannot be opened.
        fs::create_symlink(odd / "nowhere.bmp", odd / "gone.bmp");
        ::mkfifo((odd / "pipe.bmp").c_str(), 0600);
        // A link back up the tree is not walked into.
        fs::create_directory_symlink(fs::path(files.path()) / "tree", odd / "loop");
        // Not a .bmp name, so it is left out of the returned list and a walk must pass over it.
        std::ofstream(odd / "notes.txt") << "not a picture\n";
        // The dead link and the pipe do belong in the list: a walk has to report them rather than
        // skip them.
        walked.push_back((odd / "gone.bmp").string());
        walked.push_back((odd / "pipe.bmp").string());
        // Sorted by whole path, which puts the copy folders before "odd". The last entry is
        // therefore the pipe, and one test relies on that.
        std::sort(walked.begin(), walked.end());
        return walked;
    }

    std::string tree() const { return (fs::path(files.path()) / "tree").string(); }
};

// Joins the single reports in the given order; a path listed twice is reported twice.
std::string each_alone(const std::vector<std::string>& paths,
                       const std::vector<std::string>& args = {}) {
    std::string expected;
    for (const std::string& path : paths) expected += checked_alone(path, args);
    return expected;
}

TEST_F(CheckManyFilesTest, WalkedTreePrintsWhatEachFileAlonePrints) {
    // Fifty copies give several workers enough files to finish out of order, so output written in
    // order of completion would be likely to differ from the expected text.
    const std::vector<std::string> walked = make_tree(50);
    const std::string expected = each_alone(walked);
    // One expected text serves for one, two and seven jobs, since the number of jobs must not
    // change a byte of the output.
    for (const char* jobs : {"1", "2", "7"}) {
        const ProgramResult result = run({"check", "-j", jobs, "-r", tree()});
        // The tree holds files with errors, the dead link and the pipe among them, so the run as a
        // whole ends with 1.
        EXPECT_EQ(result.status, 1) << "-j " << jobs;
        EXPECT_EQ(result.out, expected) << "-j " << jobs;
    }
    // The unreadable ones are reported as such, between the others.
    EXPECT_NE(expected.find(walked.back() + ": 1 error"), std::string::npos);
}

TEST_F(CheckManyFilesTest, ListsGiveTheFilesInTheirOrder) {
    std::vector<std::string> listed = make_tree(2);
    // Reversed, so that a program that sorted its list would print a different text.
    std::reverse(listed.begin(), listed.end());
    const std::string lines_path = files.file("list.txt");
    const std::string nul_path = files.file("list.nul");
    {
        // Both streams live in this inner block: they must be closed, and so flushed, before the
        // program reads the lists.
        std::ofstream lines(lines_path), nul(nul_path, std::ios::binary);
        for (const std::string& path : listed) {
            lines << path << "\n\n";  // empty lines are skipped
            nul << path << '\0';
        }
    }
    const std::string expected = each_alone(listed, {"--json"});
    const ProgramResult from_lines =
        run({"check", "--json", "-j", "2", "--files-from", lines_path});
    EXPECT_EQ(from_lines.out, expected);
    // With -0 the names end in a zero byte instead of a line break. The option may come after the
    // list it applies to.
    const ProgramResult from_nul = run({"check", "--json", "--files-from", nul_path, "-0"});
    EXPECT_EQ(from_nul.out, expected);
    // The shell opens the list as standard input, which the operand - stands for. The program and
    // the list arrive as $0 and $1, so their paths need no quoting inside the script, and exec
    // replaces the shell with the program.
    const ProgramResult from_stdin = testing::run_program(
        "/bin/sh", {"-c", std::string("exec \"$0\" check --json --files-from - < \"$1\""),
                    PELSCAN_CLI_PATH, lines_path});
    EXPECT_EQ(from_stdin.out, expected);
}

TEST_F(CheckManyFilesTest, OperandsComeFirstThenTheListThenTheTree) {
    const std::vector<std::string> walked = make_tree(1);
    const std::string list = files.file("list.txt");
    // The temporary stream is closed at the end of this statement, so the list is complete before
    // the run.
    std::ofstream(list) << walked[3] << "\n";
    const ProgramResult result =
        run({"check", "-q", "warning", "-r", tree(), "--files-from", list, walked[5], walked[9]});
    // The operands 5 and 9 come first in the order typed, though they stand last in the call, then
    // file 3 from the list, then the whole tree. Those three files appear again in the tree's
    // part: duplicates are not removed.
    const std::vector<std::string> expected_order = [&] {
        std::vector<std::string> order = {walked[5], walked[9], walked[3]};
        order.insert(order.end(), walked.begin(), walked.end());
        return order;
    }();
    EXPECT_EQ(result.out, each_alone(expected_order, {"-q", "warning"}));
}

TEST_F(CheckManyFilesTest, WrongCallsAreUsageErrors) {
    // The messages quote the value as typed. "0" is just below the accepted range and "two" is no
    // number, and both get the same answer.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"check"}, "pelscan-cli: check: no FILE, --files-from or -r given\n"},
        {{"check", "-0", "a.bmp"}, "pelscan-cli: check: -0 needs --files-from\n"},
        {{"check", "-j", "0", "a.bmp"},
         "pelscan-cli: check: -j: \"0\" is not a whole number from 1 to 256\n"},
        {{"check", "-j", "two", "a.bmp"},
         "pelscan-cli: check: -j: \"two\" is not a whole number from 1 to 256\n"},
    };
    for (const auto& c : cases) {
        const ProgramResult result = run(c.args);
        // A wrong call ends with 2, unlike a run that finds errors in files, which ends with 1.
        EXPECT_EQ(result.status, 2) << c.args.back();
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err + "See 'pelscan-cli check --help'.\n");
    }
}

TEST_F(CheckManyFilesTest, AListThatCannotBeOpenedIsAFileError) {
    const ProgramResult result = run({"check", "--files-from", files.file("missing.txt")});
    // The call itself is well formed, so this is 1 and not 2. The message must name the list that
    // could not be opened.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(files.file("missing.txt")), std::string::npos) << result.err;
}

TEST(BmpExtension, AnyCaseOfDotBmp) {
    EXPECT_TRUE(cli::has_bmp_extension("a/b.bmp"));
    EXPECT_TRUE(cli::has_bmp_extension("a/b.BMP"));
    EXPECT_TRUE(cli::has_bmp_extension("b.Bmp"));
    // Just the last extension counts, and a bare "bmp" has no dot and so no extension.
    EXPECT_FALSE(cli::has_bmp_extension("b.bmp.txt"));
    EXPECT_FALSE(cli::has_bmp_extension("bmp"));
}

}  // namespace
}  // namespace pelscan
