// The commands that read the opened file's pixels (頻度, モノクロ, 回転) work
// on the file Open read, or refuse: a file changed since Open is never shown
// or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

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
    const Command commands[] = {{"frequency", &ViewerController::list_index_frequency},
                                {"grey", &ViewerController::convert_to_grey},
                                {"rotate", &ViewerController::rotate}};
    for (const bool draws : {true, false}) {
        view.draws_preview = draws;
        for (const Change& change : changes) {
            for (const Command& command : commands) {
                SCOPED_TRACE(std::string(change.name) + ", " + command.name +
                             (draws ? "" : ", no preview"));
                const std::string path = open_bytes(picture);
                const fs::file_time_type opened_at = fs::last_write_time(path);
                Bytes changed = picture;
                change.edit(changed);
                testing::write_bytes(path, changed);
                fs::last_write_time(
                    path, change.keep_time ? opened_at : opened_at + std::chrono::seconds(2));
                (controller.*command.run)();
                EXPECT_EQ(view.messages(),
                          std::vector<std::string>{refusal_message(Refusal::file_changed, path)});
                EXPECT_EQ(view.count("show_index_frequency"), 0);
                EXPECT_EQ(view.count("show_preview"), 0);
                EXPECT_TRUE(work_is_empty());
            }
        }
    }
}

TEST_F(OpenedFileChange, AViewWithoutPreviewReadsTheUnchangedFileWhenACommandRuns) {
    view.draws_preview = false;
    const Bytes picture = testing::make_8bit_bmp(6, 4, Bytes(24, 7));
    open_bytes(picture);
    EXPECT_TRUE(controller.preview().empty());  // Open read the headers only
    controller.list_index_frequency();
    EXPECT_TRUE(view.messages().empty());
    EXPECT_EQ(testing::read_bytes(working_copy()), picture);
    ASSERT_TRUE(view.index_counts);
    EXPECT_EQ((*view.index_counts)[7], 24);
}

}  // namespace
}  // namespace pelscan
