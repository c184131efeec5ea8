/*
 * Checks the bytes that reach the disk when a bitmap is copied, replaced, converted or saved. The
 * fixture tests open a generated picture, drive the controller, and compare the resulting files
 * with the preview and with the calls recorded by the fake view. The free functions copy_file and
 * write_file_replacing are tested on their own in temporary folders. A dialog answer has to be
 * queued before the command that asks for it, and clear_calls sets the point from which recorded
 * calls are compared.
 */
#include "conversions/working_copy.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "bitmap/file_access.hpp"
#include "bitmap/file_error.hpp"
#include "support/controller_fixture.hpp"

namespace pelscan {
namespace {

using testing::Bytes;
using testing::ControllerTest;

TEST_F(ControllerTest, WorkingCopyIsExactlyThePreviewEvenAfterALargerOne) {
    open_bytes(testing::make_8bit_bmp(64, 64, Bytes(64 * 64, 9)), "big.bmp");
    EXPECT_EQ(testing::read_bytes(save_working_copy(controller)), controller.preview().bytes);

    // One row of four pixels after 64 rows of 64, so a copy written over the old one without
    // truncation would be far too long.
    const Bytes small = testing::make_8bit_bmp(4, 1, Bytes{1, 2, 3, 4});
    open_bytes(small, "small.bmp");
    const std::string path = save_working_copy(controller);
    EXPECT_EQ(path, work.path() + "/PELSCAN.BMP");
    EXPECT_EQ(testing::read_bytes(path), small);  // no stale tail of the larger copy
}

TEST_F(ControllerTest, FrequencyLeavesAWorkingCopyEqualToTheOpenedFile) {
    const Bytes bytes = testing::make_8bit_bmp(5, 3, Bytes(15, 4));
    open_bytes(bytes);
    // The listing only reads pixels, but it still leaves a working copy behind, which must match
    // the opened file byte for byte.
    controller.list_index_frequency_command();
    EXPECT_EQ(testing::read_bytes(working_copy()), bytes);
}

TEST(CopyFile, CopiesWholeAndReplaces) {
    testing::TempFolder folder;
    testing::write_bytes(folder.file("a"), Bytes{1, 2, 3});
    // The target starts at 100 bytes and the source has 3, so the comparison also proves that the
    // old tail is gone.
    testing::write_bytes(folder.file("b"), Bytes(100, 7));
    copy_file(folder.file("a"), folder.file("b"));
    EXPECT_EQ(testing::read_bytes(folder.file("b")), (Bytes{1, 2, 3}));
    EXPECT_THROW(copy_file(folder.file("missing"), folder.file("c")), FileError);
    // The source has to be opened before the target is created, or a failed copy would leave an
    // empty file here.
    EXPECT_FALSE(std::filesystem::exists(folder.file("c")));
}

TEST(WriteFileReplacing, LeavesNoTemporaryFilesAndKeepsTheMode) {
    testing::TempFolder folder;
    const std::string path = folder.file("out.bmp");
    testing::write_bytes(path, Bytes{9});
    ::chmod(path.c_str(), 0640);
    write_file_replacing(path, Bytes{1, 2});
    EXPECT_EQ(testing::read_bytes(path), (Bytes{1, 2}));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits. A replacement made through a new file would get default
    // permissions unless the old mode were carried over.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path())) ++entries;
    // One entry means that the target alone is left, with no helper file beside it.
    EXPECT_EQ(entries, 1);
}

TEST(WriteFileReplacing, TakesANameAsLongAsTheSystemAllows) {
    testing::TempFolder folder;
    // 250 + 4 = 254 characters, one below the usual limit of 255. A temporary name made by adding
    // a suffix to this one would not fit.
    const std::string path = folder.file(std::string(250, 'n') + ".bmp");
    write_file_replacing(path, Bytes{1, 2, 3});
    EXPECT_EQ(testing::read_bytes(path), (Bytes{1, 2, 3}));
}

TEST_F(ControllerTest, SaveAsRefusalsAreABeepAlone) {
    controller.save_as();
    EXPECT_EQ(view.ops(), std::vector<std::string>{"beep"});  // no dialog before a file is open

    open_bytes(testing::make_8bit_bmp(4, 1, Bytes(4, 0)));
    controller.save_as();  // cancelled
    EXPECT_EQ(view.ops(), (std::vector<std::string>{"ask_save_path", "beep"}));

    view.clear_calls();
    controller.open_file();  // cancelled: nothing previewed
    view.clear_calls();
    controller.save_as();
    EXPECT_EQ(view.ops(), std::vector<std::string>{"beep"});
}

TEST_F(ControllerTest, GreyThenSaveAsWritesTheGreyBytes) {
    const std::string opened = open_bytes(testing::make_8bit_bmp(4, 2, Bytes(8, 200)));
    // Read before the conversion, so the later comparison can show that the user's file was not
    // touched.
    const Bytes original = testing::read_bytes(opened);
    controller.grey_command();
    const std::string target = files.file("saved.bmp");
    testing::write_bytes(target, Bytes(5000, 1));  // an older, larger file is replaced whole
    view.save_answers.push_back(target);
    controller.save_as();
    EXPECT_EQ(testing::read_bytes(target), testing::read_bytes(working_copy()));
    EXPECT_NE(testing::read_bytes(target), original);
    EXPECT_EQ(testing::read_bytes(opened), original);
    EXPECT_TRUE(view.messages().empty());
}

TEST_F(ControllerTest, WriteFailuresNameTheFileAndChangeNothing) {
    const std::string opened = open_bytes(testing::make_8bit_bmp(4, 2, Bytes(8, 1)));
    // A path under a regular file cannot be written, whoever runs the test.
    const std::string blocked = opened + "/saved.bmp";
    view.save_answers.push_back(blocked);
    controller.save_as();
    // The message carries the full path after a line break, and the recorded call is marked
    // critical.
    EXPECT_EQ(view.messages(), std::vector<std::string>{"ファイルに書き込めません。\r\n" + blocked});
    EXPECT_TRUE(view.calls.back().critical);

    testing::FakeViewerView other_view;
    ViewerController blocked_controller(other_view, opened);  // working folder is a file
    other_view.open_answers.push_back(opened);
    blocked_controller.open_file();
    const Bytes preview = blocked_controller.preview().bytes;
    other_view.clear_calls();
    blocked_controller.grey_command();
    EXPECT_EQ(other_view.messages(),
              std::vector<std::string>{"ファイルに書き込めません。\r\n" + opened + "/PELSCAN.BMP"});
    // The grey picture must not become the preview when its working copy cannot be written, so
    // preview and disk never disagree.
    EXPECT_EQ(blocked_controller.preview().bytes, preview);
    EXPECT_EQ(other_view.count("show_preview"), 0);
}

}  // namespace
}  // namespace pelscan
