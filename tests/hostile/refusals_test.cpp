// Each refusal as the user meets it, and every command before there is a
// picture to work on. Which refusal each kind of file gets is in
// broken_files_test.cpp and public_images_test.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/command_answer.hpp"
#include "support/controller_fixture.hpp"

namespace pelscan::testing {
namespace {

// The beeps and message boxes among the calls, in order.
std::vector<std::string> shown(const FakeViewerView& view) {
    // Order and repeats are kept, so a case fails on a second message box or on a beep that comes
    // after the message instead of before it.
    std::vector<std::string> ops;
    for (const std::string& op : view.ops()) {
        if (op == "beep" || op == "show_message") ops.push_back(op);
    }
    return ops;
}

// The palette has an entry for each possible index, 16 for 4 bits and 256 for 8; above 8 bits
// there is none. The 64 bytes are what 8 x 2 pixels take at 32 bits, so they suffice for the lower
// depths used here. Compression changes only the header field: the pixel bytes are not encoded to
// match.
Bytes with_bits(std::int16_t bits, std::int32_t compression = 0) {
    BmpFields fields;
    fields.width = 8;
    fields.height = 2;
    fields.bits = bits;
    fields.compression = compression;
    if (bits <= 8) fields.palette = sample_palette(1 << bits);
    fields.pixels = pad_rows(Bytes(64, 0x21), 8, 2, bits);
    return make_bmp(fields);
}

TEST_F(ControllerTest, EachRefusalAsTheUserMeetsIt) {
    // Shared by the cases: each one with a file writes it anew, so the case that deletes it does
    // not disturb the next.
    const std::string opened = files.file("opened.bmp");
    // The test never creates this folder, so writing there has to fail.
    const std::string missing_folder = files.file("missing/saved.bmp");
    struct Case {
        const char* name;
        Bytes file;  // opened first; none: nothing is opened
        std::function<void(ViewerController&, FakeViewerView&)> command;
        std::vector<std::string> shown;
        std::string message;
        // Compared only when a message is expected.
        bool critical;
    };
    const Case cases[] = {
        {"grey before anything is opened",
         {},
         [](ViewerController& c, FakeViewerView&) { c.convert_to_grey(); },
         {"show_message"},
         "ファイルを選択してください。",
         true},
        {"frequency of a 4-bit picture",
         with_bits(4),
         [](ViewerController& c, FakeViewerView&) { c.list_index_frequency(); },
         {"beep", "show_message"},
         "256色では、ありません。",
         false},
        {"grey of a 16-bit picture",
         with_bits(16),
         [](ViewerController& c, FakeViewerView&) { c.convert_to_grey(); },
         {"beep", "show_message"},
         "この画像はモノクロに変換できません。",
         false},
        {"rotation of a run-length picture",
         with_bits(8, static_cast<std::int32_t>(bmp::Compression::rle8)),
         [](ViewerController& c, FakeViewerView&) { c.rotate(); },
         {"show_message"},
         "画素データを読み取れません。",
         true},
        {"Save As cancelled",
         with_bits(8),
         [](ViewerController& c, FakeViewerView&) { c.save_as(); },
         {"beep"},
         "",
         false},
        {"listing of a file that has gone away",
         with_bits(8),
         [&](ViewerController& c, FakeViewerView&) {
             // Deleted after the open has succeeded, so the failure comes from the listing reading
             // the file again by its path.
             std::remove(opened.c_str());
             c.list_colour_table();
         },
         {"show_message"},
         "ファイルを読み込めません。\r\n" + opened,
         true},
        {"Save As into a missing folder",
         with_bits(8),
         [&](ViewerController& c, FakeViewerView& v) {
             // The answer has to be queued before the command asks for a path.
             v.save_answers.push_back(missing_folder);
             c.save_as();
         },
         {"show_message"},
         "ファイルに書き込めません。\r\n" + missing_folder,
         true},
        {"the window runs out of memory showing the listing",
         with_bits(8),
         [](ViewerController& c, FakeViewerView& v) {
             // Nothing in the test catches an exception, so the controller itself has to turn this
             // one into the message.
             v.bad_alloc_at = "show_colour_table";
             c.list_colour_table();
         },
         {"show_message"},
         "メモリが足りません。",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view and controller for each case, so no picture, path or queued answer carries
        // over.
        FakeViewerView fresh_view;
        ViewerController fresh(fresh_view, work.path());
        if (!c.file.empty()) {
            write_bytes(opened, c.file);
            fresh_view.open_answers.push_back(opened);
            fresh.open_file();
            // Drops the calls made by opening, so that only those of the command are judged.
            fresh_view.clear_calls();
        }
        c.command(fresh, fresh_view);
        EXPECT_EQ(shown(fresh_view), c.shown);
        // A case without a message, such as the cancelled Save As, ends here: there is no message
        // box whose critical flag could be compared.
        if (c.message.empty()) {
            EXPECT_TRUE(fresh_view.messages().empty());
            continue;
        }
        EXPECT_EQ(fresh_view.messages(), std::vector<std::string>{c.message});
        // Reads the flag from the last call of all, so the message box must also be the last thing
        // the command does to the view.
        EXPECT_EQ(fresh_view.calls.back().critical, c.critical);
    }
}

// After a cancelled Open the path is kept but nothing is previewed: the listing
// still reads the file, the commands on the picture refuse, and none writes.
TEST_F(ControllerTest, EveryCommandWithoutAPicture) {
    // Each command runs twice on the same controller, first with nothing opened and then after an
    // open followed by a cancelled one; the two answers are for these states.
    struct Command {
        const char* name;
        std::function<void(ViewerController&)> run;
        CommandAnswer nothing_opened;
        CommandAnswer after_cancelled_open;
    };
    const Command commands[] = {
        {"listing", [](ViewerController& c) { c.list_colour_table(); }, Refusal::no_file, kResult},
        {"frequency", [](ViewerController& c) { c.list_index_frequency(); }, Refusal::no_file,
         Refusal::no_file},
        {"grey", [](ViewerController& c) { c.convert_to_grey(); }, Refusal::no_file,
         Refusal::no_file},
        {"rotation", [](ViewerController& c) { c.rotate(); }, Refusal::no_file, Refusal::no_file},
        {"Save As", [](ViewerController& c) { c.save_as(); }, Refusal::nothing_saved,
         Refusal::nothing_saved},
        // The 検査 menu reads the opened file, as the listing does.
        {"check", [](ViewerController& c) { c.check_file(); }, Refusal::no_file, kResult},
        {"structure", [](ViewerController& c) { c.show_structure(); }, Refusal::no_file, kResult},
        {"palette export", [](ViewerController& c) { c.export_palette(); }, Refusal::no_file,
         kResult},
    };
    const std::string opened = files.file("opened.bmp");
    write_bytes(opened, with_bits(8));
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        FakeViewerView fresh_view;
        ViewerController fresh(fresh_view, work.path());
        // A path is ready although no command should ask for one, so a dialog shown by mistake
        // could go on to write saved.bmp, which the last check looks for.
        fresh_view.save_answers.push_back(files.file("saved.bmp"));
        command.run(fresh);
        EXPECT_EQ(answer_of(fresh_view.calls), command.nothing_opened)
            << answer_name(answer_of(fresh_view.calls));
        EXPECT_EQ(fresh_view.count("ask_save_path"), 0) << "no dialog without a picture";

        // One answer for two opens: the first takes it, and the second finds none left, which
        // counts as cancelling.
        fresh_view.open_answers.push_back(opened);
        fresh.open_file();
        fresh.open_file();  // cancelled
        // Without this, the calls of the first run and of both opens would be counted in the
        // answer below.
        fresh_view.clear_calls();
        command.run(fresh);
        EXPECT_EQ(answer_of(fresh_view.calls), command.after_cancelled_open)
            << answer_name(answer_of(fresh_view.calls));

        EXPECT_EQ(fresh_view.count("ask_save_path"), 0) << "no dialog without a picture";
        // The folder is shared by all the commands, so a file left behind by one also fails those
        // after it.
        EXPECT_TRUE(std::filesystem::is_empty(work.path()));
        EXPECT_FALSE(std::filesystem::exists(files.file("saved.bmp")));
    }
}

}  // namespace
}  // namespace pelscan::testing
