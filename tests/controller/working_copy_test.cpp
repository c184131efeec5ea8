/*
 * Checks that working copies and saved files hold exactly the bytes they should, by running
 * controller commands against a fake view and reading the results back from temporary folders. A
 * picture goes from the opened file through a command into a working copy, and Save As writes its
 * target with the same bytes. Opening alone does not fill the preview's bytes, so a command has to
 * run before they are compared. The write_file_replacing tests call that function directly,
 * without a controller.
 */
#include "controller/working_copy.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "bitmap/files/file_access.hpp"
#include "support/controller_fixture.hpp"

namespace pelscan {
namespace {

using testing::Bytes;
using testing::ControllerTest;

// The large picture goes first because both copies share one path: 4096 pixels, then 4.
TEST_F(ControllerTest, WorkingCopyIsExactlyThePreviewEvenAfterALargerOne) {
    // Copied from the opened file by 頻度, and written from the bytes read.
    const Bytes big = testing::make_8bit_bmp(64, 64, Bytes(64 * 64, 9));
    open_bytes(big, "big.bmp");
    controller.list_index_frequency();
    EXPECT_EQ(testing::read_bytes(working_copy()), big);

    const Bytes small = testing::make_8bit_bmp(4, 1, Bytes{1, 2, 3, 4});
    open_bytes(small, "small.bmp");
    controller.save_as();  // cancelled: it has read the bytes
    ASSERT_EQ(controller.preview().bytes, small);
    const std::string path = save_working_copy(controller);
    EXPECT_EQ(path, work.path() + "/PELSCAN.BMP");
    EXPECT_EQ(testing::read_bytes(path), small);  // no stale tail of the larger copy
}

// Rows of 5 pixels are padded to 8 bytes in a BMP, so equality covers the padding too.
TEST_F(ControllerTest, FrequencyLeavesAWorkingCopyEqualToTheOpenedFile) {
    const Bytes bytes = testing::make_8bit_bmp(5, 3, Bytes(15, 4));
    open_bytes(bytes);
    controller.list_index_frequency();
    EXPECT_EQ(testing::read_bytes(working_copy()), bytes);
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
    // The mask removes the file type bits and leaves the permissions set by chmod above.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    // The folder held one file before the write, so a leftover temporary file would make this 2.
    EXPECT_EQ(entries, 1);
}

// The name has 250 + 4 = 254 bytes. Where a name may have 255, a temporary name made by adding a
// longer suffix to it would fail.
TEST(WriteFileReplacing, TakesANameAsLongAsTheSystemAllows) {
    testing::TempFolder folder;
    const std::string path = folder.file(std::string(250, 'n') + ".bmp");
    write_file_replacing(path, Bytes{1, 2, 3});
    EXPECT_EQ(testing::read_bytes(path), (Bytes{1, 2, 3}));
}

TEST_F(ControllerTest, GreyThenSaveAsWritesTheGreyBytes) {
    const std::string opened = open_bytes(testing::make_8bit_bmp(4, 2, Bytes(8, 200)));
    const Bytes original = testing::read_bytes(opened);
    controller.convert_to_grey();
    const std::string target = files.file("saved.bmp");
    testing::write_bytes(target, Bytes(5000, 1));  // an older, larger file is replaced whole
    view.save_answers.push_back(target);
    controller.save_as();
    EXPECT_EQ(testing::read_bytes(target), testing::read_bytes(working_copy()));
    // Without this, saving the unconverted picture could pass if the working copy were unconverted
    // too.
    EXPECT_NE(testing::read_bytes(target), original);
    EXPECT_EQ(testing::read_bytes(opened), original);
    EXPECT_TRUE(view.messages().empty());
}

// The view learns which working copy the preview shows, to say so; the
// caption keeps the opened file's path.
TEST_F(ControllerTest, PreviewSaysWhichWorkingCopyItShows) {
    // The empty name stands for the opened file itself; opening it again after the two commands
    // must bring that back.
    const std::string opened = open_bytes(testing::make_8bit_bmp(4, 2, Bytes(8, 200)));
    EXPECT_EQ(controller.preview().working_file, "");
    controller.convert_to_grey();
    EXPECT_EQ(view.shown.working_file, "PELSCAN.BMP");
    controller.rotate();
    EXPECT_EQ(view.shown.working_file, "PELSCANR.BMP");
    EXPECT_EQ(view.caption, opened + " - pelscan");
    controller.open_path(opened);
    EXPECT_EQ(view.shown.working_file, "");
}

}  // namespace
}  // namespace pelscan
