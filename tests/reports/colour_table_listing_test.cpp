/*
 * Checks the text listing of a bitmap's colour table: title line, column heads and one row per
 * entry, or a single message when no table can be shown. A test fills in a BmpFields, turns it
 * into bytes with make_bmp and usually opens them through the fixture's open_bytes before calling
 * controller.list_colour_table(). The outcome is read from the recording view: its listing text,
 * its call order and its messages. One test skips the controller and passes a path and a parsed
 * layout straight to the free function list_colour_table.
 */
#include "reports/colour_table_listing.hpp"

#include <gtest/gtest.h>

#include "bitmap/text/text_format.hpp"
#include "support/controller_fixture.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;
using testing::ControllerTest;

// Lines up with the rows: a 4-wide index, two spaces, then 4-wide right-aligned values, so R falls
// on the tenth character. The reserved column has no heading, and tables with three-byte entries
// share this line.
constexpr const char* kColumns = "         R   G   B";

// Returned by value, so a test can spoil one field and keep the rest valid. Eight 1-bit pixels
// fill one byte, and BMP rows are padded to four, hence the four pixel bytes.
BmpFields one_bit_black_and_white() {
    BmpFields bmp;
    bmp.width = 8;
    bmp.height = 1;
    bmp.bits = 1;
    bmp.palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    bmp.pixels = Bytes(4, 0x55);
    return bmp;
}

TEST_F(ControllerTest, ListsABlackAndWhiteTableExactly) {
    open_bytes(testing::make_bmp(one_bit_black_and_white()));
    controller.list_colour_table();
    // Comparing the whole string also pins the ending: rows are preceded by a line break, and none
    // follows the last one.
    EXPECT_EQ(view.listing, std::string("モノクロ\r\n") + kColumns +
                                "\r\n   0     0   0   0   0"
                                "\r\n   1   255 255 255   0");
    // Emptied and repainted before the listing is shown.
    EXPECT_EQ(view.ops(), (std::vector<std::string>{"clear_listing", "show_colour_table"}));
}

TEST_F(ControllerTest, ListsRedGreenBlueReservedFromBlueFirstEntries) {
    BmpFields bmp;
    bmp.width = 4;
    bmp.height = 1;
    bmp.bits = 4;
    bmp.palette = testing::sample_palette(16);
    bmp.palette[3] = {1, 2, 3, 4};  // blue 1, green 2, red 3, reserved 4
    bmp.pixels = Bytes(4, 0x33);
    open_bytes(testing::make_bmp(bmp));
    controller.list_colour_table();
    EXPECT_EQ(view.listing.substr(0, std::string("16色\r\n").size()), "16色\r\n");
    // The trailing line break proves that the row ends after the reserved value. File order 1, 2,
    // 3, 4 is printed as 3, 2, 1, 4.
    EXPECT_NE(view.listing.find("\r\n   3     3   2   1   4\r\n"), std::string::npos);
    // A four-value row takes 24 characters: 2 for the line break, 4 for the index, 2 spaces and 4
    // × 4 for the values.
    EXPECT_EQ(view.listing.substr(view.listing.size() - 24), "\r\n  15     7 240  15   0");
}

TEST_F(ControllerTest, TableIsFoundAfterTheInformationHeader) {
    struct Case {
        const char* name;
        std::int32_t header_size;
        std::int32_t clr_used;
        int entries;
        std::int32_t gap;
        int listed;
    };
    // Room before the pixels limits the count as well as clrUsed does. With clrUsed 0 and 8
    // entries written, the pixels follow the eighth entry, so 8 rows are listed; a clrUsed of 300
    // is held to 256.
    for (const Case& c :
         {Case{"full table", 40, 0, 256, 0, 256}, Case{"short table", 40, 16, 16, 0, 16},
          Case{"V5 header", 124, 0, 256, 0, 256}, Case{"gap before pixels", 40, 0, 256, 12, 256},
          Case{"clrUsed too large", 40, 300, 256, 0, 256},
          Case{"table cut by the pixels", 40, 0, 8, 0, 8}}) {
        BmpFields bmp;
        bmp.width = 4;
        bmp.height = 1;
        bmp.header_size = c.header_size;
        bmp.clr_used = c.clr_used;
        bmp.palette = testing::sample_palette(c.entries);
        bmp.gap = c.gap;
        bmp.pixels = Bytes(4, 7);
        const Bytes bytes = testing::make_bmp(bmp);
        const std::string path = files.file("t.bmp");
        testing::write_bytes(path, bytes);
        const std::string listing = list_colour_table(path, read_bmp_layout(bytes));
        const std::string last_index =
            "\r\n" + right_aligned(std::to_string(c.listed - 1), 4) + "  ";
        EXPECT_NE(listing.find(last_index), std::string::npos) << c.name;
        // The index one past the end must be absent, so together with the check above this fixes
        // where the table stops.
        EXPECT_EQ(listing.find("\r\n" + right_aligned(std::to_string(c.listed), 4) + "  "),
                  std::string::npos)
            << c.name;
        // Entry 1 of the sample table: red 0, green 254, blue 1.
        EXPECT_NE(listing.find("\r\n   1     0 254   1   0"), std::string::npos) << c.name;
    }
}

TEST_F(ControllerTest, BitCountsWithoutATable) {
    struct Case {
        std::int16_t bits;
        const char* listing;
    };
    // Only 24 bits gets the "no palette" text; the other depths here give the error text, also
    // placed in the listing and not in a message.
    for (const Case& c : {Case{24, "パレットはありません｡"}, Case{16, "エラー"}, Case{32, "エラー"},
                          Case{2, "エラー"}, Case{0, "エラー"}}) {
        BmpFields bmp;
        bmp.width = 1;
        bmp.height = 1;
        bmp.bits = c.bits;
        bmp.pixels = Bytes(4, 0);
        open_bytes(testing::make_bmp(bmp));
        controller.list_colour_table();
        EXPECT_EQ(view.listing, c.listing) << c.bits;
    }
}

TEST_F(ControllerTest, TablesThatCannotBeReadAreReportedInTheListing) {
    BmpFields no_room = one_bit_black_and_white();
    no_room.palette.clear();
    // Two bytes cannot hold a four-byte entry, so not even a shortened table is possible.
    no_room.gap = 2;  // the pixels start 2 bytes after the header
    BmpFields os2 = one_bit_black_and_white();
    // Only the size field changes; os2_layout is left alone, unlike in the core header test below.
    os2.header_size = 12;  // 3-byte entries
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Bytes whole = testing::make_bmp(one_bit_black_and_white());
    const Case cases[] = {
        {"second entry cut off", Bytes(whole.begin(), whole.begin() + bmp::kHeadersSize + 4)},
        {"no room for an entry before the pixels", testing::make_bmp(no_room)},
        {"12-byte header", testing::make_bmp(os2)},
    };
    for (const Case& c : cases) {
        open_bytes(c.bytes);
        controller.list_colour_table();
        EXPECT_EQ(view.listing, "パレットを読み取れません｡") << c.name;
    }
}

TEST_F(ControllerTest, CoreHeaderTablesHaveThreeByteEntries) {
    BmpFields mono;
    mono.header_size = 12;
    mono.os2_layout = true;
    mono.width = 8;
    mono.height = 1;
    mono.bits = 1;
    mono.palette = {{0, 0, 0, 0},
                    {64, 128, 255, 0}};  // blue, green, red; no reserved byte is written
    mono.pixels = Bytes(4, 0x0F);
    open_bytes(testing::make_bmp(mono));
    controller.list_colour_table();
    EXPECT_EQ(view.listing, std::string("モノクロ\r\n") + kColumns +
                                "\r\n   0     0   0   0"
                                "\r\n   1   255 128  64");

    struct Case {
        const char* name;
        std::int16_t bits;
        int entries_written;
        std::int32_t off_bits;  // 0: right after the table
        std::size_t cut_to;     // 0: the whole file
        int listed;             // -1: unreadable
    };
    // Entries start at 26, after the 14-byte file header and the 12-byte core header. Pixels at 58
    // leave 32 bytes, which is 10 whole entries and 2 spare bytes; pixels at 28 leave 2, less than
    // one entry. Cutting the file at 326 leaves 100 whole entries, yet the result is still
    // unreadable.
    for (const Case& c :
         {Case{"full 8-bit table", 8, 256, 0, 0, 256}, Case{"4-bit table", 4, 16, 0, 0, 16},
          Case{"table cut by the pixels", 8, 256, 26 + 3 * 10 + 2, 0, 10},
          Case{"pixels inside the first entry", 4, 16, 28, 0, -1},
          Case{"file ends inside the table", 8, 256, 0, 26 + 3 * 100, -1}}) {
        BmpFields bmp;
        bmp.header_size = 12;
        bmp.os2_layout = true;
        bmp.bits = c.bits;
        for (int i = 0; i < c.entries_written; ++i) {
            // Blue rises as red falls while green stays at 7, so swapped channels would show up in
            // entry 1.
            bmp.palette.push_back(
                {static_cast<std::uint8_t>(i), 7, static_cast<std::uint8_t>(255 - i), 0});
        }
        bmp.pixels = Bytes(8, 0);
        if (c.off_bits != 0) bmp.off_bits = c.off_bits;
        Bytes bytes = testing::make_bmp(bmp);
        // Cut after building, so the headers still describe the full table.
        if (c.cut_to != 0) bytes.resize(c.cut_to);
        open_bytes(bytes);
        controller.list_colour_table();
        if (c.listed < 0) {
            EXPECT_EQ(view.listing, "パレットを読み取れません｡") << c.name;
            continue;
        }
        const std::string title = c.bits == 8 ? "256色" : "16色";
        EXPECT_EQ(view.listing.substr(0, title.size()), title) << c.name;
        // Entry 1: red 254, green 7, blue 1; the last entry listed and no further one.
        EXPECT_NE(view.listing.find("\r\n   1   254   7   1\r\n"), std::string::npos) << c.name;
        const std::string last = "\r\n" + right_aligned(std::to_string(c.listed - 1), 4) + "  ";
        const std::size_t at = view.listing.find(last);
        // Must be an ASSERT: with npos the subtraction below would be meaningless. A failure here
        // ends the test, leaving later cases unrun.
        ASSERT_NE(at, std::string::npos) << c.name;
        // Three 4-wide values make 12 characters after the index, so nothing, not even a reserved
        // column, may follow them.
        EXPECT_EQ(view.listing.size() - at, last.size() + 12) << c.name;
    }
}

TEST_F(ControllerTest, ListingReadsTheOpenedFileNotThePreview) {
    open_bytes(testing::make_bmp(one_bit_black_and_white()));
    controller.convert_to_grey();
    controller.list_colour_table();
    const std::string first = view.listing;
    EXPECT_NE(first.find("255 255 255"), std::string::npos);
    // A second run must give the same text, so listings replace one another and do not pile up.
    controller.list_colour_table();
    EXPECT_EQ(view.listing, first);
}

// The file is read before the box is emptied: a file that has gone away leaves the listing.
TEST_F(ControllerTest, ListingOfAVanishedFileKeepsTheListing) {
    const std::string path = open_bytes(testing::make_bmp(one_bit_black_and_white()));
    controller.list_colour_table();
    const std::string listing = view.listing;
    std::remove(path.c_str());
    // Forgets the calls of the first, successful listing, so the zero counts below speak for the
    // failed attempt alone.
    view.clear_calls();
    controller.list_colour_table();
    EXPECT_EQ(view.messages(), std::vector<std::string>{"ファイルを読み込めません。\r\n" + path});
    EXPECT_EQ(view.listing, listing);
    EXPECT_EQ(view.count("clear_listing"), 0);
    EXPECT_EQ(view.count("show_colour_table"), 0);
}

}  // namespace
}  // namespace pelscan
