/*
 * Checks how ConsoleView answers and records on a command line what a window would ask and show.
 * Its constructor takes the path and angle it will answer with and an optional stream for
 * progress. Values shown to it are held for reading back, while messages and beeps turn into a
 * refusal with its text. Line breaks are converted by two free functions, tested first.
 */
#include "cli/console_view.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "texts/messages.hpp"

namespace pelscan::cli {
namespace {

TEST(ConsoleLineBreaks, OnlyCrLfPairsBecomeLf) {
    struct Case {
        std::string_view text;
        std::string_view lf;
        std::string_view lines;
    };
    // console_lines adds an LF only where the converted text lacks one at its end. In "\r\r\n\r"
    // just the middle pair is replaced, giving "\r\n\r"; the CR LF this forms must not be
    // converted again.
    const Case cases[] = {
        {"", "", "\n"},
        {"a", "a", "a\n"},
        {"a\r\nb", "a\nb", "a\nb\n"},
        {"a\r\n", "a\n", "a\n"},
        {"a\n", "a\n", "a\n"},
        {"a\rb", "a\rb", "a\rb\n"},
        {"\r\r\n\r", "\r\n\r", "\r\n\r\n"},
        {"\r\n\r\n", "\n\n", "\n\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lf_line_breaks(c.text), c.lf) << c.text;
        EXPECT_EQ(console_lines(c.text), c.lines) << c.text;
    }
}

// A fresh view is the baseline: nothing refused and no text. Each case then uses a view of its
// own, since a refusal stays in the view.
TEST(ConsoleViewRefusal, MessagesAndBeepsAreKeptAsTheRefusal) {
    ConsoleView quiet("", "0", nullptr);
    EXPECT_FALSE(quiet.refused());
    EXPECT_EQ(quiet.refusal_text(), "");

    ConsoleView message("", "0", nullptr);
    message.show_message("ファイルを読み込めません。\r\n/x/y.bmp", true);
    EXPECT_TRUE(message.refused());
    EXPECT_EQ(message.refusal_text(), "ファイルを読み込めません。\n/x/y.bmp\n");

    // A beep before a message adds nothing to the message.
    ConsoleView beep_then_message("", "0", nullptr);
    beep_then_message.beep();
    beep_then_message.show_message("256色では、ありません。", false);
    EXPECT_EQ(beep_then_message.refusal_text(), "256色では、ありません。\n");

    ConsoleView bare_beep("", "0", nullptr);
    // With no message to show, the beep still counts as a refusal and gets a fixed text.
    bare_beep.beep();
    EXPECT_TRUE(bare_beep.refused());
    EXPECT_EQ(bare_beep.refusal_text(), std::string(messages::kCliBeep) + "\n");
}

TEST(ConsoleViewAnswers, DialogsAndBoxesAnswerFromTheCommandLine) {
    ConsoleView view("/in.bmp", "-12.5", nullptr);
    EXPECT_EQ(view.ask_open_path(), "/in.bmp");
    // Asked twice because the answer must not be used up by the first call.
    EXPECT_EQ(view.ask_open_path(), "/in.bmp");
    EXPECT_EQ(view.ask_save_path(), "");
    EXPECT_EQ(view.angle_text(), "-12.5");

    // The values are kept as they are shown, the last one of each kind.
    EXPECT_FALSE(view.colour_table());
    EXPECT_FALSE(view.index_counts());
    BitmapHeaderInfo header;
    header.values[static_cast<std::size_t>(HeaderFieldId::biWidth)] = 640;
    view.show_header(header);
    // Shown a second time with 8 in place of 640, so the comparison below passes only if the later
    // header replaced the earlier one.
    header.values[static_cast<std::size_t>(HeaderFieldId::biWidth)] = 8;
    view.show_header(header);
    EXPECT_EQ(view.header(), header);
    ListedColourTable table;
    table.state = ListedTableState::no_table;
    view.clear_listing();
    view.show_colour_table(table);
    // Asserted because the next line dereferences the result.
    ASSERT_TRUE(view.colour_table());
    EXPECT_EQ(view.colour_table()->state, ListedTableState::no_table);
    IndexCounts counts{};
    counts[7] = 3;
    view.show_index_frequency(counts);
    EXPECT_EQ(view.index_counts(), counts);
    // Showing values, even a table in the no_table state, does not count as a refusal.
    EXPECT_FALSE(view.refused());
}

TEST(ConsoleViewProgress, OneLineRewrittenInPlaceAndEndedOnce) {
    std::ostringstream progress;
    ConsoleView view("", "0", &progress);
    view.set_progress_text(" 9/ 10");
    view.set_progress_text(" 10/ 10");
    // The previous text has 7 characters and this one 5, so two spaces follow it.
    view.set_progress_text(" 0/ 1");  // shorter: the rest of the old text is blanked
    view.end_progress();
    // The second call must add nothing, or the output would gain an empty line.
    view.end_progress();
    EXPECT_EQ(progress.str(), "\r 9/ 10\r 10/ 10\r 0/ 1  \n");

    std::ostringstream untouched;
    ConsoleView no_progress("", "0", &untouched);
    // No progress was ever drawn, so there is no line to end and the stream stays empty.
    no_progress.end_progress();
    EXPECT_EQ(untouched.str(), "");
}

}  // namespace
}  // namespace pelscan::cli
