#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>

#include "controller/preview_box_size.hpp"
#include "support/controller_fixture.hpp"
#include "support/distinct_header.hpp"
#include "texts/messages.hpp"

namespace pelscan {
namespace {

using testing::Bytes;
using testing::ControllerTest;

TEST(PreviewBoxSize, FitsTheShapeInto240By180) {
    struct Case {
        std::int32_t width, height;
        double box_width, box_height;
    };
    // The side that reaches its limit first sets the scale. 100x50 fills the width, and 240 / 100
    // * 50 gives 120; 50x100 fills the height, and 180 * 50 / 100 gives 90. A zero side or a
    // negative width has no usable shape and gets the whole 240x180 box.
    for (const Case& c : {Case{100, 50, 240, 120}, Case{50, 100, 90, 180}, Case{4, 3, 240, 180},
                          Case{640, 480, 240, 180}, Case{1, 1, 180, 180},
                          Case{100, -50, 240, 120},  // top-down: same shape
                          Case{0, 10, 240, 180}, Case{-3, 10, 240, 180}, Case{10, 0, 240, 180}}) {
        const PreviewBoxSize box = preview_box_size(c.width, c.height);
        EXPECT_EQ(box.width, c.box_width) << c.width << "x" << c.height;
        EXPECT_EQ(box.height, c.box_height) << c.width << "x" << c.height;
    }
    // Unrounded, and the division comes first: 240 / 7 * 3.
    EXPECT_EQ(preview_box_size(7, 3).height, 240.0 / 7.0 * 3.0);
    // When the height is the limit the product comes first: 180 * 3 = 540, then 540 / 7, about
    // 77.14. The comparison is exact, so regrouping the arithmetic could fail here by the last bit
    // of the double.
    EXPECT_EQ(preview_box_size(3, 7).width, 180.0 * 3.0 / 7.0);
}

// Where the first call of `op` stands among the calls, and where the last one does.
std::size_t first_call(const testing::FakeViewerView& view, const std::string& op) {
    const auto ops = view.ops();
    // An op that was never called gives the number of calls, one past the last valid index.
    return static_cast<std::size_t>(std::find(ops.begin(), ops.end(), op) - ops.begin());
}
std::size_t last_call(const testing::FakeViewerView& view, const std::string& op) {
    const auto ops = view.ops();
    // The distance from the match to rend counts the calls up to and including it, hence the minus
    // one. For {a, b, a} and a, the match is at rbegin, the distance is 3 and the index 2. An op
    // that was never called wraps round to the largest size_t.
    return static_cast<std::size_t>(ops.rend() - std::find(ops.rbegin(), ops.rend(), op)) - 1;
}

TEST_F(ControllerTest, OpenShowsEveryFieldInItsBoxThenThePicture) {
    const Bytes bytes = testing::make_bmp(testing::distinct_header_fields());
    const std::string path = files.file("pic.bmp");
    testing::write_bytes(path, bytes);
    view.open_answers.push_back(path);
    controller.open_file();

    std::map<std::string, std::string> expected;
    for (const testing::FieldText& field : testing::kDistinctHeaderTexts) {
        expected[std::string(field.name)] = field.text;
    }
    EXPECT_EQ(view.fields, expected);
    // The values the later commands go by are the ones the boxes show.
    EXPECT_EQ(controller.header(), read_bitmap_header(read_bmp_layout(bytes)));
    EXPECT_EQ(view.caption, path + " - pelscan");
    EXPECT_EQ(view.preview_width, 180.0 * 3 / 7);
    EXPECT_EQ(view.preview_height, 180);
    // The preview draws the picture from the file; Open holds none of its bytes.
    EXPECT_EQ(view.shown_file, path);
    EXPECT_EQ(controller.current_path(), path);
    EXPECT_TRUE(controller.preview().empty());
    EXPECT_TRUE(view.messages().empty());

    // The order users see: the old picture goes before the dialog opens; the
    // fields are filled before the box takes the new picture's shape, and the
    // picture is drawn into that shape.
    EXPECT_EQ(view.calls[first_call(view, "show_preview")].text, "0");
    EXPECT_LT(first_call(view, "show_preview"), first_call(view, "ask_open_path"));
    EXPECT_LT(last_call(view, "show_header"), last_call(view, "set_preview_size"));
    EXPECT_LT(last_call(view, "set_preview_size"), last_call(view, "show_file_preview"));
}

TEST_F(ControllerTest, CancelledFirstOpenLeavesNothingOpen) {
    // No answer is queued, which the fake dialog reports as Cancel.
    controller.open_file();
    EXPECT_EQ(view.ops(),
              (std::vector<std::string>{"show_preview", "set_preview_size", "ask_open_path"}));
    EXPECT_TRUE(controller.current_path().empty());
    EXPECT_EQ(view.caption, "pelscan");
    EXPECT_TRUE(view.shown.empty());
    EXPECT_EQ(view.preview_width, 240);
    EXPECT_EQ(view.preview_height, 180);
}

TEST_F(ControllerTest, CancelledLaterOpenBlanksOnlyThePreview) {
    // 50 by 100 gives a box 90 wide, so finding 240 after the cancelled open proves that the box
    // was reset and not just left alone.
    const std::string path = open_bytes(testing::make_8bit_bmp(50, 100, Bytes(5000, 1)));
    ASSERT_EQ(view.preview_width, 90);
    const BitmapHeaderInfo before = controller.header();
    const auto fields = view.fields;

    controller.open_file();
    EXPECT_EQ(controller.current_path(), path);
    EXPECT_EQ(controller.header(), before);
    EXPECT_EQ(view.fields, fields);
    EXPECT_EQ(view.caption, path + " - pelscan");
    EXPECT_TRUE(view.shown.empty());
    EXPECT_TRUE(controller.preview().empty());
    EXPECT_EQ(view.preview_width, 240);
    EXPECT_EQ(view.preview_height, 180);
    // Filling the boxes again with the same values would go unseen in view.fields; the call count
    // rules it out.
    EXPECT_EQ(view.count("show_header"), 0);
}

TEST_F(ControllerTest, UnreadableChoiceNamesTheFileAndKeepsTheOldDocument) {
    const std::string path = open_bytes(testing::make_8bit_bmp(4, 3, Bytes(12, 1)));
    const BitmapHeaderInfo before = controller.header();
    // Two ways to fail: a name nothing was written to, and files.path() itself.
    for (const std::string& bad : {files.file("missing.bmp"), files.path()}) {
        view.clear_calls();
        view.open_answers.push_back(bad);
        controller.open_file();
        EXPECT_EQ(view.messages(),
                  (std::vector<std::string>{"ファイルを読み込めません。\r\n" + bad}));
        EXPECT_TRUE(view.calls.back().critical);
        EXPECT_EQ(controller.current_path(), path);
        EXPECT_EQ(controller.header(), before);
        EXPECT_EQ(view.caption, path + " - pelscan");
        // The old document stays, but its picture does not come back: it was blanked before the
        // dialog and a failed read does not restore it.
        EXPECT_TRUE(controller.preview().empty());
        EXPECT_EQ(view.preview_width, 240);
        EXPECT_EQ(view.preview_height, 180);
    }
}

TEST_F(ControllerTest, UnreadableFileWithoutPermission) {
    // File permissions do not stop root from reading, so the open would succeed and the expected
    // message would not come.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::string path = files.file("locked.bmp");
    testing::write_bytes(path, testing::make_8bit_bmp(4, 1, Bytes(4, 0)));
    ::chmod(path.c_str(), 0);
    view.open_answers.push_back(path);
    controller.open_file();
    EXPECT_EQ(view.messages(), (std::vector<std::string>{"ファイルを読み込めません。\r\n" + path}));
    EXPECT_TRUE(controller.current_path().empty());
}

TEST_F(ControllerTest, OpenShowsAnyBytesEvenATenByteFile) {
    open_bytes(Bytes{'B', 'M', 10, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(view.fields.at("bfType"), "BM");
    EXPECT_EQ(view.fields.at("bfSize"), "10");
    EXPECT_EQ(view.fields.at("bfOffBits"), "");
    EXPECT_EQ(view.fields.at("biClrImportant"), "");
    EXPECT_EQ(view.preview_width, 240);
    EXPECT_EQ(view.preview_height, 180);
    controller.save_as();  // Save As reads the bytes the preview drew
    EXPECT_EQ(controller.preview().bytes.size(), 10u);
}

// A path named from outside (the command line, a drop) takes Open's path after
// its dialog: the same calls on the view, minus the dialog, and the same refusal.
TEST_F(ControllerTest, OpenPathDoesWhatOpenDoesAfterItsDialog) {
    const Bytes bytes = testing::make_8bit_bmp(50, 100, Bytes(5000, 1));
    const std::string path = files.file("named.bmp");
    testing::write_bytes(path, bytes);

    view.open_answers.push_back(path);
    controller.open_file();
    std::vector<std::string> through_dialog = view.ops();
    through_dialog.erase(std::find(through_dialog.begin(), through_dialog.end(), "ask_open_path"));
    const auto fields = view.fields;

    view.clear_calls();
    view.fields.clear();
    controller.open_path(path);
    EXPECT_EQ(view.ops(), through_dialog);
    EXPECT_EQ(view.fields, fields);
    EXPECT_EQ(view.caption, path + " - pelscan");
    EXPECT_EQ(view.shown_file, path);
    EXPECT_EQ(view.preview_width, 90);

    for (const std::string& bad : {files.file("missing.bmp"), files.path()}) {
        view.clear_calls();
        controller.open_path(bad);
        EXPECT_EQ(view.messages(),
                  (std::vector<std::string>{"ファイルを読み込めません。\r\n" + bad}));
        EXPECT_TRUE(view.calls.back().critical);
        EXPECT_EQ(controller.current_path(), path);
        EXPECT_TRUE(controller.preview().empty());
    }
}

// A report about the file opened before must not stand beside the new one:
// every way of opening a file empties the listing box; a cancelled dialog or a
// file that cannot be read leaves it, with the rest of the old document.
TEST_F(ControllerTest, OpeningAFileClearsThePreviousReport) {
    const std::string first = open_bytes(testing::make_8bit_bmp(4, 3, Bytes(12, 1)), "first.bmp");
    const std::string second = files.file("second.bmp");
    testing::write_bytes(second, testing::make_8bit_bmp(2, 2, Bytes(4, 0)));
    // Each case opens in its own way, and clears says whether the old report must go. The answer
    // is queued inside the lambda, so the cancelled case finds the queue empty.
    const struct {
        const char* name;
        std::function<void()> open;
        bool clears;
    } cases[] = {
        {"Open",
         [&] {
             view.open_answers.push_back(second);
             controller.open_file();
         },
         true},
        {"named or dropped", [&] { controller.open_path(first); }, true},
        {"Open cancelled", [&] { controller.open_file(); }, false},
        {"cannot be read", [&] { controller.open_path(files.file("missing.bmp")); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave another file or a blank preview behind, so every case starts again
        // from first.bmp with a fresh report.
        controller.open_path(first);
        controller.check_file();
        // Without a report to begin with, the clearing cases would pass without having cleared a
        // thing.
        ASSERT_FALSE(view.listing.empty());
        // check_file empties the listing box as well, and that call must not count towards the
        // total below. This forgets the calls only; the listing text stays.
        view.clear_calls();
        c.open();
        EXPECT_EQ(view.listing.empty(), c.clears) << view.listing;
        EXPECT_EQ(view.count("clear_listing"), c.clears ? 1 : 0);
    }
}

}  // namespace
}  // namespace pelscan
