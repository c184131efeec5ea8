// 修復して保存 and ファイルと比較 through the fake view: what each shows, and
// that the opened file is never written and nothing is written on refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "reports/diff_text.hpp"
#include "reports/listing_layout.hpp"
#include "support/bmp_writer.hpp"
#include "support/command_answer.hpp"
#include "support/controller_fixture.hpp"
#include "support/report_fixtures.hpp"
#include "texts/messages.hpp"

namespace pelscan {
namespace {

using testing::answer_of;
using testing::BmpFields;
using testing::Bytes;
using testing::CommandAnswer;
using testing::ControllerTest;
using testing::make_bmp;
using testing::read_bytes;

std::string text(std::string_view view) {
    return std::string(view);
}

// The one message of a file that cannot be read or written, naming it.
std::vector<std::string> file_error(std::string_view message, const std::string& path) {
    return {messages::file_message(message, path)};
}

BmpFields short_file_size() {
    BmpFields bmp = testing::clean_8bit();
    bmp.file_size = 68;
    return bmp;
}

BmpFields planes_and_bits_broken() {
    BmpFields bmp = testing::clean_8bit();
    bmp.planes = 2;
    bmp.bits = 7;
    return bmp;
}

// Each case opens a file, answers the Save dialog if it is asked and looks at
// the one message and at what was written. The dialog comes only when there
// is something the repair can save: its name is asked after the check.
TEST_F(ControllerTest, RepairSavesAMendedCopyOnlyWhenNoErrorIsLeft) {
    struct Case {
        const char* name;
        Bytes file;
        std::string message;  // the whole message, or its first line
        bool whole_message;
        bool written;
    };
    const Case cases[] = {
        {"bfSize short", make_bmp(short_file_size()),
         text(messages::kRepairSaved) + "\n  bfSize (位置 2): 68 -> 78 [file-size-mismatch]\n",
         true, true},
        {"nothing to repair", make_bmp(testing::clean_8bit()), text(messages::kRepairNothing), true,
         false},
        {"an error left", make_bmp(planes_and_bits_broken()), text(messages::kRepairErrorRemains),
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string opened = open_bytes(c.file, std::string(c.name) + ".bmp");
        const std::string out = files.file(std::string(c.name) + " mended.bmp");
        view.save_answers.push_back(out);
        controller.repair_and_save();
        if (c.written) {
            EXPECT_EQ(view.ops(), (std::vector<std::string>{"ask_repair_path", "show_message"}));
            // The dialog suggests NAME-repaired.bmp beside the opened file.
            EXPECT_EQ(view.calls[0].text, files.file(std::string(c.name) + "-repaired.bmp"));
        } else {
            EXPECT_EQ(view.ops(), (std::vector<std::string>{"show_message"}));
            view.save_answers.clear();
        }
        ASSERT_EQ(view.messages().size(), 1u);
        const std::string shown = view.messages()[0];
        if (c.whole_message) {
            EXPECT_EQ(shown, c.message);
        } else {
            EXPECT_TRUE(shown.starts_with(c.message + "\n")) << shown;
        }
        EXPECT_EQ(std::filesystem::exists(out), c.written);
        EXPECT_EQ(read_bytes(opened), c.file);
    }
    // The mended copy is the file a careful writer would have written.
    EXPECT_EQ(read_bytes(files.file("bfSize short mended.bmp")), make_bmp(testing::clean_8bit()));
}

TEST_F(ControllerTest, RepairRefusesBeforeAskingOrWritesNothing) {
    controller.repair_and_save();  // no file
    EXPECT_EQ(answer_of(view.calls), CommandAnswer(Refusal::no_file));

    const Bytes file = make_bmp(short_file_size());
    const std::string opened = open_bytes(file);
    controller.repair_and_save();  // the Save dialog cancelled
    EXPECT_EQ(view.ops(), (std::vector<std::string>{"ask_repair_path"}));

    view.clear_calls();
    view.save_answers.push_back(opened);  // over the opened file
    controller.repair_and_save();
    EXPECT_EQ(view.messages(), (std::vector<std::string>{text(messages::kRepairOverOpenedFile)}));
    EXPECT_EQ(read_bytes(opened), file);

    view.clear_calls();
    const std::string nowhere = files.file("no such folder/mended.bmp");
    view.save_answers.push_back(nowhere);
    controller.repair_and_save();
    EXPECT_EQ(view.messages(), file_error(messages::kCannotWrite, nowhere));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_EQ(read_bytes(opened), file);
}

// The repair reads the opened file as it is on disk now.
TEST_F(ControllerTest, RepairOfAFileGoneSinceOpenSaysItCannotBeRead) {
    const std::string opened = open_bytes(make_bmp(short_file_size()));
    std::filesystem::remove(opened);
    const std::string out = files.file("mended.bmp");
    view.save_answers.push_back(out);
    controller.repair_and_save();
    EXPECT_EQ(view.messages(), file_error(messages::kCannotRead, opened));
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ControllerTest, CompareHandsTheDifferencesAndTheirPixelsToTheView) {
    const Bytes plain = make_bmp(testing::clean_8bit());
    const std::string opened = open_bytes(plain);
    BmpFields red = testing::clean_8bit();
    red.palette[2] = {0, 0, 255, 0};
    const std::string other = files.file("other.bmp");
    testing::write_bytes(other, make_bmp(red));

    view.open_answers.push_back(other);
    controller.compare_with_file();
    EXPECT_EQ(view.ops(),
              (std::vector<std::string>{"ask_open_path", "clear_listing", "show_file_diff"}));
    ASSERT_TRUE(view.file_diff.has_value());
    const FileDiffResult& result = *view.file_diff;
    EXPECT_EQ(result.a_path, opened);
    EXPECT_EQ(result.b_path, other);
    ASSERT_EQ(result.diff.palette.size(), 1u);
    EXPECT_EQ(result.diff.palette[0].index, 2);
    EXPECT_EQ(result.diff.pixels.differing, 2);
    // Index 2 sits at (1, 0) and (2, 1), counted from the top row.
    ASSERT_NE(result.mask, nullptr);
    for (std::int64_t y = 0; y < result.mask->height; ++y) {
        for (std::int64_t x = 0; x < result.mask->width; ++x) {
            const bool expected = (x == 1 && y == 0) || (x == 2 && y == 1);
            EXPECT_EQ(result.mask->differs(x, y), expected) << x << "," << y;
        }
    }

    view.clear_calls();
    view.open_answers.push_back(opened);  // with itself
    controller.compare_with_file();
    ASSERT_TRUE(view.file_diff.has_value());
    EXPECT_TRUE(view.file_diff->diff.same());
    EXPECT_EQ(read_bytes(opened), plain);
}

TEST_F(ControllerTest, CompareRefusesOrNamesTheFileItCannotRead) {
    controller.compare_with_file();  // no file
    EXPECT_EQ(answer_of(view.calls), CommandAnswer(Refusal::no_file));

    const std::string opened = open_bytes(make_bmp(testing::clean_8bit()));
    controller.compare_with_file();  // the Open dialog cancelled
    EXPECT_EQ(view.ops(), (std::vector<std::string>{"ask_open_path"}));

    view.clear_calls();
    const std::string missing = files.file("missing.bmp");
    view.open_answers.push_back(missing);
    controller.compare_with_file();
    EXPECT_EQ(view.messages(), file_error(messages::kCannotRead, missing));
    EXPECT_EQ(view.count("show_file_diff"), 0);

    view.clear_calls();
    std::filesystem::remove(opened);
    view.open_answers.push_back(files.file("missing.bmp"));
    testing::write_bytes(missing, make_bmp(testing::clean_8bit()));
    controller.compare_with_file();
    EXPECT_EQ(view.messages(), file_error(messages::kCannotRead, opened));
    EXPECT_EQ(view.count("show_file_diff"), 0);
}

// The columns a listing line takes in the box's font.
std::size_t line_columns(const std::string& line) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < line.size();) {
        std::size_t length = 0;
        columns += listing_character_columns(line, at, length);
        at += length;
    }
    return columns;
}

std::vector<std::string> listing_lines(const std::string& listing) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < listing.size();) {
        const std::size_t end = listing.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) break;
        lines.push_back(listing.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The comparison in the listing box: within the box's width, the regions in
// the window's words, and every arrow whole at the end of its line.
TEST_F(ControllerTest, CompareListingFitsTheBoxWithJapaneseRegionsAndWholeArrows) {
    open_bytes(make_bmp(testing::clean_8bit()), "a rather long name.bmp");
    BmpFields longer_table = testing::clean_8bit();
    longer_table.clr_used = 8;
    longer_table.palette = testing::sample_palette(8);
    const std::string other = files.file("other.bmp");
    testing::write_bytes(other, make_bmp(longer_table));
    view.open_answers.push_back(other);
    controller.compare_with_file();

    const std::string& listing = view.listing;
    EXPECT_NE(listing.find("領域 カラーテーブル:"), std::string::npos) << listing;
    EXPECT_NE(listing.find("領域 画素データ:"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("colour_table"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("pixels"), std::string::npos) << listing;
    const std::vector<std::string> lines = listing_lines(listing);
    ASSERT_GT(lines.size(), 3u);
    std::size_t arrows = 0;
    for (const std::string& line : lines) {
        EXPECT_LE(line_columns(line), std::size_t{testing::FakeViewerView::kListingColumns})
            << line;
        EXPECT_FALSE(line.ends_with("-") || line.find_first_not_of(' ') == line.find('>')) << line;
        for (std::size_t at = line.find("->"); at != std::string::npos;
             at = line.find("->", at + 2))
            ++arrows;
    }
    // As many arrows as the report has: none was split.
    const std::string report =
        diff_text(view.file_diff->diff, "a rather long name.bmp", "other.bmp");
    std::size_t expected = 0;
    for (std::size_t at = report.find("->"); at != std::string::npos;
         at = report.find("->", at + 2))
        ++expected;
    EXPECT_EQ(arrows, expected);
    // A continuation is indented under the start of its line.
    EXPECT_EQ(lines[0], "a rather long name.bmp ->");
    EXPECT_TRUE(lines[1].starts_with("  other.bmp")) << lines[1];
}

}  // namespace
}  // namespace pelscan
