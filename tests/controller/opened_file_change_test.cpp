// Open reads the headers; the commands that read the opened file's bytes
// (頻度, モノクロ, 回転, Save As, 変換して保存, the 検査 menu) read them when
// they run, from the file as Open found it, or refuse: a file changed since
// Open is never shown or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "bitmap/files/file_access.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "controller/refusal.hpp"
#include "support/controller_fixture.hpp"

namespace pelscan {
namespace {

using testing::Bytes;
namespace fs = std::filesystem;

class OpenedFileChange : public testing::ControllerTest {
  protected:
    // No working copy written.
    bool work_is_empty() const { return fs::is_empty(work.path()); }
};

// Changes the file as another program would; `keep_time` puts its
// modification time back, so only its bytes tell.
struct Change {
    const char* name;
    std::function<void(Bytes&)> edit;
    bool keep_time;
};

struct Command {
    const char* name;
    void (ViewerController::*run)();
};

TEST_F(OpenedFileChange, CommandsRefuseAChangedFileAndWriteNothing) {
    const Bytes picture = testing::make_8bit_bmp(6, 4, Bytes(24, 7));
    const Change changes[] = {
        {"appended",
         [](Bytes& b) {
             b.insert(b.end(), {1, 2, 3});
         },
         false},
        {"truncated", [](Bytes& b) { b.resize(b.size() - 8); }, false},
        {"header edited, same time", [](Bytes& b) { b[38] ^= 0xFF; }, true},
        {"touched", [](Bytes&) {}, false},
    };
    // Every command that reads the opened file's bytes, not only its headers.
    const Command commands[] = {{"frequency", &ViewerController::list_index_frequency},
                                {"grey", &ViewerController::convert_to_grey},
                                {"rotate", &ViewerController::rotate},
                                {"save as", &ViewerController::save_as},
                                {"convert", &ViewerController::convert_and_save},
                                {"check", &ViewerController::check_file},
                                {"structure", &ViewerController::show_structure}};
    const std::string saved = files.file("saved.bmp");
    for (const Change& change : changes) {
        for (const Command& command : commands) {
            SCOPED_TRACE(std::string(change.name) + ", " + command.name);
            const std::string path = open_bytes(picture);
            const fs::file_time_type opened_at = fs::last_write_time(path);
            Bytes changed = picture;
            change.edit(changed);
            testing::write_bytes(path, changed);
            fs::last_write_time(path,
                                change.keep_time ? opened_at : opened_at + std::chrono::seconds(2));
            view.save_answers = {saved};
            view.conversion_path_answers = {saved};
            (controller.*command.run)();
            EXPECT_EQ(view.messages(),
                      std::vector<std::string>{refusal_message(Refusal::file_changed, path)});
            for (const char* shown : {"show_index_frequency", "show_preview", "show_check_report",
                                      "show_structure", "ask_save_path", "ask_conversion_form"}) {
                EXPECT_EQ(view.count(shown), 0) << shown;
            }
            EXPECT_TRUE(work_is_empty());
            EXPECT_FALSE(fs::exists(saved));
        }
    }
}

TEST_F(OpenedFileChange, OpenReadsTheHeadersAndACommandReadsTheUnchangedFile) {
    const Bytes picture = testing::make_8bit_bmp(6, 4, Bytes(24, 7));
    const std::string path = open_bytes(picture);
    EXPECT_TRUE(controller.preview().empty());
    EXPECT_EQ(view.shown_file, path);
    controller.list_index_frequency();
    EXPECT_TRUE(view.messages().empty());
    EXPECT_EQ(testing::read_bytes(working_copy()), picture);
    ASSERT_TRUE(view.index_counts);
    EXPECT_EQ((*view.index_counts)[7], 24);
    EXPECT_TRUE(controller.preview().empty()) << "頻度 reads the rows as it counts them";
    controller.save_as();  // cancelled: it has read the bytes
    EXPECT_EQ(controller.preview().bytes, picture);
    // The preview already draws this picture: reading its bytes draws nothing again.
    EXPECT_EQ(view.count("show_preview"), 0);
    EXPECT_EQ(view.shown_file, path);
}

// The structure window and the later commands share one reading of the file.
TEST_F(OpenedFileChange, StructureAndCommandsReadTheFileOnce) {
    const Bytes picture = testing::make_8bit_bmp(64, 64, Bytes(64 * 64, 7));
    open_bytes(picture);
    const std::uint64_t before = bytes_read_from_files();
    controller.show_structure();
    controller.list_index_frequency();
    controller.save_as();  // cancelled
    EXPECT_EQ(view.count("show_structure"), 1);
    ASSERT_TRUE(view.index_counts);
    // The whole file once, and the few bytes of the stamps.
    const std::uint64_t read = bytes_read_from_files() - before;
    EXPECT_GE(read, picture.size());
    EXPECT_LT(read, picture.size() + 4 * kLayoutHeadSize);
}

// With the structure window open, Open reads the file once, for the
// structure window and the preview both.
TEST_F(OpenedFileChange, OpenBesideTheStructureWindowReadsTheFileOnce) {
    const Bytes picture = testing::make_8bit_bmp(64, 64, Bytes(64 * 64, 7));
    view.structure_open = true;
    const std::uint64_t before = bytes_read_from_files();
    open_bytes(picture);
    const std::uint64_t read = bytes_read_from_files() - before;
    EXPECT_GE(read, picture.size());
    EXPECT_LT(read, picture.size() + 4 * kLayoutHeadSize);
    EXPECT_EQ(view.shown.bytes, picture);
    EXPECT_EQ(view.structure.file_size, static_cast<std::int64_t>(picture.size()));
    EXPECT_EQ(view.structure.file_name, "picture.bmp");
}

// A file changed while the preview draws it: the preview is blanked, and
// every later command refuses it.
TEST_F(OpenedFileChange, AFileChangedWhileItIsDrawnShowsNothing) {
    const Bytes picture = testing::make_8bit_bmp(6, 4, Bytes(24, 7));
    const std::string path = files.file("drawn.bmp");
    testing::write_bytes(path, picture);
    view.while_drawing_file = [&] {
        Bytes longer = picture;
        longer.push_back(0);
        testing::write_bytes(path, longer);
    };
    view.open_answers.push_back(path);
    controller.open_file();
    view.while_drawing_file = nullptr;
    EXPECT_EQ(view.messages(),
              std::vector<std::string>{refusal_message(Refusal::file_changed, path)});
    EXPECT_TRUE(view.shown.empty());
    EXPECT_TRUE(view.shown_file.empty());
    view.clear_calls();
    controller.list_index_frequency();
    EXPECT_EQ(view.messages(),
              std::vector<std::string>{refusal_message(Refusal::file_changed, path)});
    EXPECT_TRUE(work_is_empty());
}

}  // namespace
}  // namespace pelscan
