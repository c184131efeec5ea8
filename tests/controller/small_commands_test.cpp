/*
 * Drives the help, about and exit commands and compares what the fake view recorded. Apart from
 * the maker notice the expected texts are spelled out here, so a change of wording or line breaks
 * in a message has to be repeated in these tests.
 */
#include <gtest/gtest.h>

#include "support/controller_fixture.hpp"
#include "texts/messages.hpp"

namespace pelscan {
namespace {

using testing::Bytes;
using testing::ControllerTest;

TEST_F(ControllerTest, HelpNamesTheWorkingFolderWithoutASeparator) {
    controller.show_help();
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0].op, "show_message");
    EXPECT_FALSE(view.calls[0].critical);
    EXPECT_EQ(view.calls[0].text,
              "変換画像は、" + work.path() + "にPELSCAN.BMPの名前で保存されます｡");
}

TEST_F(ControllerTest, AboutShowsVersionAndNotice) {
    controller.show_about();
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_FALSE(view.calls[0].critical);
    EXPECT_EQ(view.calls[0].text,
              "pelscan Ver.1.0.3\r\n\r\n  " + std::string(messages::kMakerNotice) + "\r\n");
    EXPECT_EQ(messages::version_text(), "pelscan 1.0.3");
}

TEST_F(ControllerTest, ExitQuitsAtOnceInEveryState) {
    controller.exit_program();
    EXPECT_EQ(view.ops(), std::vector<std::string>{"quit"});

    // One quit is expected again, so open_bytes has to drop the earlier one along with any calls
    // that opening made.
    open_bytes(testing::make_8bit_bmp(4, 1, Bytes(4, 0)));
    controller.exit_program();
    EXPECT_EQ(view.ops(), std::vector<std::string>{"quit"});
}

}  // namespace
}  // namespace pelscan
