/*
 * Checks the text listing of a bitmap's colour table, mostly by opening a file through the
 * controller and reading what reaches the recorded view. The command reads the opened file from
 * disk, empties and repaints the listing, then sets the new text. Problems with the table are
 * reported inside the listing, while a file that cannot be read gives a message and leaves the old
 * listing alone. One test calls list_colour_table directly to try different header sizes, colour
 * counts and gaps.
 */
#include "reports/colour_table_listing.hpp"

#include <gtest/gtest.h>

#include "bitmap/text_format.hpp"
#include "support/controller_fixture.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;
using testing::ControllerTest;

// Each row is an index 4 wide, two spaces, then four values 4 wide. R therefore stands in column
// 10, above the last digit of the red value, and the fourth value, the reserved byte, has no
// caption.
constexpr const char* kColumns = "         R   G   B";

BmpFields one_bit_black_and_white() {
    BmpFields bmp;
    bmp.width = 8;
    bmp.height = 1;
    bmp.bits = 1;
    bmp.palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    // Eight 1-bit pixels take one byte, and the row is padded to 4 bytes.
    bmp.pixels = Bytes(4, 0x55);
    return bmp;
}

TEST_F(ControllerTest, ListsABlackAndWhiteTableExactly) {
    open_bytes(testing::make_bmp(one_bit_black_and_white()));
    controller.list_colour_table_command();
    EXPECT_EQ(view.listing, std::string("モノクロ\r\n") + kColumns +
                                "\r\n   0     0   0   0   0"
                                "\r\n   1   255 255 255   0");
    // Emptied and repainted before the listing is shown.
    EXPECT_EQ(view.ops(), (std::vector<std::string>{"set_listing_text", "repaint_listing",
                                                    "set_listing_text"}));
    // The operation names do not tell the two set_listing_text calls apart, so the text shows that
    // the first one is the emptying.
    EXPECT_EQ(view.calls[0].text, "");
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
    controller.list_colour_table_command();
    EXPECT_EQ(view.listing.substr(0, std::string("16色\r\n").size()), "16色\r\n");
    EXPECT_NE(view.listing.find("\r\n   3     3   2   1   4\r\n"), std::string::npos);
    // A row is 24 bytes with its leading CR LF: 2 + 4 + 2 + 4 * 4. Taking exactly that many from
    // the end also proves that no line end follows the last entry.
    EXPECT_EQ(view.listing.substr(view.listing.size() - 24), "\r\n  15     7 240  15   0");
}

TEST_F(ControllerTest, TableIsFoundAfterTheInformationHeader) {
    struct Case {
        const char* name;
        std::int32_t header_size;
        std::int32_t clr_used;
        // This is the number of entries written to the file, while listed is the number expected
        // in the text. They differ from clr_used where the count is 0 or too large.
        int entries;
        std::int32_t gap;
        int listed;
    };
    // A clr_used of 0 means the full 256 entries for 8 bits, and 300 is held to 256. With the
    // 124-byte header the table starts at 14 + 124 = 138. In the last case the pixels start after
    // 8 entries, 32 bytes, so the listing stops at entry 7 instead of showing pixels as colours.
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
        BitmapHeaderInfo header = parse_bitmap_header(bytes).info;
        const std::string listing = list_colour_table(path, header);
        // Both searches include the CR LF before the index, so a colour value cannot match by
        // chance. For 256 entries the row of index 255 must be there and a row of index 256 must
        // not.
        const std::string last_index =
            "\r\n" + right_aligned(std::to_string(c.listed - 1), 4) + "  ";
        EXPECT_NE(listing.find(last_index), std::string::npos) << c.name;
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
    // Only 24 bits gets the text saying that there is no palette. The other depths here, 2 bits
    // included, get the error text.
    for (const Case& c : {Case{24, "パレットはありません｡"}, Case{16, "エラー"}, Case{32, "エラー"},
                          Case{2, "エラー"}, Case{0, "エラー"}}) {
        BmpFields bmp;
        bmp.width = 1;
        bmp.height = 1;
        bmp.bits = c.bits;
        bmp.pixels = Bytes(4, 0);
        open_bytes(testing::make_bmp(bmp));
        controller.list_colour_table_command();
        EXPECT_EQ(view.listing, c.listing) << c.bits;
    }
}

TEST_F(ControllerTest, TablesThatCannotBeReadAreReportedInTheListing) {
    BmpFields no_room = one_bit_black_and_white();
    no_room.palette.clear();
    no_room.gap = 2;  // the pixels start 2 bytes after the header
    BmpFields os2 = one_bit_black_and_white();
    os2.header_size = 12;  // 3-byte entries
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Bytes whole = testing::make_bmp(one_bit_black_and_white());
    // The first case keeps one whole entry of the two that a 1-bit table needs, and the listing is
    // refused rather than shown in part. This differs from a table shortened by the pixel offset,
    // which is listed as far as it goes. In the second case the file continues past the table's
    // place, but the 2 bytes before the pixels cannot hold a 4-byte entry.
    const Case cases[] = {
        {"second entry cut off", Bytes(whole.begin(), whole.begin() + bmp::kHeadersSize + 4)},
        {"no room for an entry before the pixels", testing::make_bmp(no_room)},
        {"12-byte header", testing::make_bmp(os2)},
    };
    for (const Case& c : cases) {
        open_bytes(c.bytes);
        controller.list_colour_table_command();
        EXPECT_EQ(view.listing, "パレットを読み取れません｡") << c.name;
    }
}

TEST_F(ControllerTest, ListingReadsTheOpenedFileNotThePreview) {
    open_bytes(testing::make_bmp(one_bit_black_and_white()));
    controller.grey_command();
    controller.list_colour_table_command();
    const std::string first = view.listing;
    EXPECT_NE(first.find("255 255 255"), std::string::npos);
    // A second run must replace the text and not append to it.
    controller.list_colour_table_command();
    EXPECT_EQ(view.listing, first);
}

// The file is read before the box is emptied: a file that has gone away leaves the listing.
TEST_F(ControllerTest, ListingOfAVanishedFileKeepsTheListing) {
    const std::string path = open_bytes(testing::make_bmp(one_bit_black_and_white()));
    controller.list_colour_table_command();
    const std::string listing = view.listing;
    std::remove(path.c_str());
    // Clearing the record here makes the checks below cover the second command alone.
    view.clear_calls();
    controller.list_colour_table_command();
    EXPECT_EQ(view.messages(), std::vector<std::string>{"ファイルを読み込めません。\r\n" + path});
    EXPECT_EQ(view.listing, listing);
    EXPECT_EQ(view.count("set_listing_text"), 0);
}

}  // namespace
}  // namespace pelscan
