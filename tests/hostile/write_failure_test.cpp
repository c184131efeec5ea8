// Writes that fail: the command stops with "ファイルに書き込めません。" CR LF and
// the path, and every earlier file stays as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "support/controller_fixture.hpp"
#include "texts/messages.hpp"

namespace pelscan::testing {
namespace {

std::string cannot_write(const std::string& path) {
    return messages::file_message(messages::kCannotWrite, path);
}

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A picture whose every command would write: 8 bits, 64 x 64, about 5 KB.
Bytes picture() {
    Bytes indices(64 * 64);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i * 7);
    return make_8bit_bmp(64, 64, indices);
}

struct WritingCommand {
    const char* name;
    std::function<void(ViewerController&)> run;
};

const WritingCommand kWritingCommands[] = {
    {"frequency", [](ViewerController& c) { c.list_index_frequency(); }},
    {"grey", [](ViewerController& c) { c.convert_to_grey(); }},
    {"rotation", [](ViewerController& c) { c.rotate(); }},
};

// Each command that writes a working copy, with `working_dir` unusable: the
// critical message names PELSCAN.BMP, and the preview and listing stay.
void expect_every_command_refused(const std::string& working_dir, const TempFolder& files) {
    FakeViewerView view;
    view.angle = "30";
    ViewerController controller(view, working_dir);
    const Bytes bytes = picture();
    write_bytes(files.file("opened.bmp"), bytes);
    view.open_answers.push_back(files.file("opened.bmp"));
    controller.open_file();
    view.listing = "earlier listing";
    for (const WritingCommand& command : kWritingCommands) {
        SCOPED_TRACE(command.name);
        view.clear_calls();
        command.run(controller);
        ASSERT_EQ(view.messages().size(), 1u);
        EXPECT_EQ(view.messages()[0], cannot_write(working_dir + "/PELSCAN.BMP"));
        EXPECT_TRUE(view.calls.back().critical);
        EXPECT_EQ(view.count("beep"), 0);
        EXPECT_EQ(view.count("show_preview"), 0);
        // The preview still shows the opened file: drawn from the file, or
        // from the bytes a command has read.
        if (controller.preview().empty()) {
            EXPECT_EQ(view.shown_file, files.file("opened.bmp"));
        } else {
            EXPECT_EQ(controller.preview().bytes, bytes);
        }
        EXPECT_EQ(view.listing, "earlier listing");
    }
    EXPECT_EQ(read_bytes(files.file("opened.bmp")), bytes);
}

TEST(WriteFailure, WorkingFolderThatIsAFile) {
    TempFolder files;
    const std::string not_a_folder = files.file("work");
    write_bytes(not_a_folder, {'x'});
    expect_every_command_refused(not_a_folder, files);
    EXPECT_EQ(read_bytes(not_a_folder), Bytes{'x'});
}

// モノクロ as the first command after Open turns the bytes it read grey
// themselves; when the working copy cannot be written, the preview still draws
// the opened file, and the next command reads it again, unchanged.
TEST(WriteFailure, GreyRightAfterOpenKeepsTheOpenedFile) {
    TempFolder files;
    const std::string not_a_folder = files.file("work");
    write_bytes(not_a_folder, {'x'});
    FakeViewerView view;
    ViewerController controller(view, not_a_folder);
    const Bytes bytes = picture();
    const std::string opened = files.file("opened.bmp");
    write_bytes(opened, bytes);
    view.open_answers.push_back(opened);
    controller.open_file();
    view.clear_calls();
    controller.convert_to_grey();
    EXPECT_EQ(view.messages(),
              std::vector<std::string>{cannot_write(not_a_folder + "/PELSCAN.BMP")});
    EXPECT_EQ(view.count("show_preview"), 0);
    EXPECT_EQ(view.shown_file, opened);
    view.clear_calls();
    view.save_answers.push_back(files.file("saved.bmp"));
    controller.save_as();
    EXPECT_TRUE(view.messages().empty());
    EXPECT_EQ(read_bytes(files.file("saved.bmp")), bytes);
    EXPECT_EQ(read_bytes(opened), bytes);
}

TEST(WriteFailure, ReadOnlyWorkingFolder) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; see WorkingFolderThatIsAFile";
    TempFolder files;
    TempFolder work;
    ASSERT_EQ(::chmod(work.path().c_str(), 0555), 0);
    expect_every_command_refused(work.path(), files);
    EXPECT_TRUE(names_in(work.path()).empty());
}

TEST(WriteFailure, SaveAsIntoAMissingFolderOrOverAFolderOrUnderAFile) {
    TempFolder files;
    TempFolder work;
    FakeViewerView view;
    ViewerController controller(view, work.path());
    write_bytes(files.file("opened.bmp"), picture());
    view.open_answers.push_back(files.file("opened.bmp"));
    controller.open_file();
    std::filesystem::create_directory(files.file("folder"));
    // A path under a regular file cannot be written, whoever runs the test.
    for (const std::string& target : {files.file("missing/saved.bmp"), files.file("folder"),
                                      files.file("opened.bmp/saved.bmp")}) {
        view.clear_calls();
        view.save_answers.push_back(target);
        controller.save_as();
        EXPECT_EQ(view.messages(), std::vector<std::string>{cannot_write(target)});
        EXPECT_TRUE(view.calls.back().critical);
    }
    EXPECT_TRUE(std::filesystem::is_directory(files.file("folder")));
    EXPECT_TRUE(std::filesystem::is_empty(files.file("folder")));
    EXPECT_EQ(names_in(files.path()), (std::set<std::string>{"opened.bmp", "folder"}));
}

// Runs every writing command and Save As (over saved.bmp) with files limited
// to 2000 bytes; true when each one showed exactly the cannot-write message.
bool commands_on_a_full_disk(const TempFolder& work, const TempFolder& files) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    const rlimit limit{2000, 2000};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    FakeViewerView view;
    view.angle = "30";
    ViewerController controller(view, work.path());
    view.open_answers.push_back(files.file("opened.bmp"));
    controller.open_file();
    bool ok = true;
    for (const WritingCommand& command : kWritingCommands) {
        view.clear_calls();
        command.run(controller);
        const bool refused =
            view.messages() == std::vector<std::string>{cannot_write(work.file("PELSCAN.BMP"))};
        if (!refused) std::fprintf(stderr, "%s: wrong answer\n", command.name);
        ok = ok && refused;
    }
    view.clear_calls();
    view.save_answers.push_back(files.file("saved.bmp"));
    controller.save_as();
    const bool refused =
        view.messages() == std::vector<std::string>{cannot_write(files.file("saved.bmp"))};
    if (!refused) std::fprintf(stderr, "Save As: wrong answer\n");
    return ok && refused;
}

// A full disk, as any user: the process may write files of at most 2000 bytes,
// so each write of the 5 KB picture fails part way. It runs in a child process
// that reports through its exit code; the parent then checks the files.
TEST(WriteFailure, FullDiskKeepsEarlierFiles) {
    TempFolder files;
    TempFolder work;
    const Bytes earlier_copy(100, 0xA1);
    const Bytes earlier_save(300, 0xB2);
    write_bytes(work.file("PELSCAN.BMP"), earlier_copy);
    write_bytes(work.file("PELSCANR.BMP"), earlier_copy);
    write_bytes(files.file("saved.bmp"), earlier_save);
    write_bytes(files.file("opened.bmp"), picture());

    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The threadsafe style runs this test again in a new process up to here,
    // so the child's folders are its own; _Exit would skip their removal.
    const auto child = [&] {
        const bool ok = commands_on_a_full_disk(work, files);
        work.remove();
        files.remove();
        std::_Exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");

    EXPECT_EQ(read_bytes(work.file("PELSCAN.BMP")), earlier_copy);
    EXPECT_EQ(read_bytes(work.file("PELSCANR.BMP")), earlier_copy);
    EXPECT_EQ(read_bytes(files.file("saved.bmp")), earlier_save);
    // No half-written temporary files left beside them.
    EXPECT_EQ(names_in(work.path()), (std::set<std::string>{"PELSCAN.BMP", "PELSCANR.BMP"}));
    EXPECT_EQ(names_in(files.path()), (std::set<std::string>{"opened.bmp", "saved.bmp"}));
}

}  // namespace
}  // namespace pelscan::testing
