// Every command over hand-made broken files: each answers with its result or
// the one refusal these bytes call for, and nothing is lost.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "allocation_watch.hpp"
#include "command_sequence.hpp"

namespace pelscan::testing {
namespace {

using L = ListingAnswer;
using R = Refusal;
using bmp::in_file;
namespace fh = bmp::file_header;
namespace ih = bmp::info_header;

// One row of the test table. The rows are aggregate initialisers, so the order of the members is
// the order of the columns. The last two have defaults, which lets a row stop after the Save As
// answer; a row that gives a count but no field texts writes {} in between.
struct BrokenFile {
    std::string name;
    Bytes bytes;
    ListingAnswer listing;
    CommandAnswer frequency;
    CommandAnswer grey;
    CommandAnswer rotation;
    CommandAnswer save;
    std::vector<std::pair<std::string, std::string>> fields = {};  // field, text shown by Open
    // -1 skips the count check. Otherwise the count is exact: a biClrUsed of -5 still expects 256,
    // which is what the 1024 bytes between headers and pixels hold at 4 bytes an entry.
    std::int64_t entries = -1;                                     // listed, when a table
};

// GoogleTest finds this overload through the argument's namespace and prints the name in failures,
// in place of a dump of the object's raw bytes.
void PrintTo(const BrokenFile& file, std::ostream* out) {
    *out << file.name;
}

// 4 x 2, 8 bits, full table: 54 + 1024 + 8 bytes.
Bytes sound_8bit() {
    return make_8bit_bmp(4, 2, {0, 1, 2, 3, 4, 5, 6, 7});
}

// Takes the bytes by value, so the caller's picture stays sound and can serve as the base of many
// rows.
Bytes with(Bytes bytes, bmp::FieldSpot spot, std::int64_t value) {
    put_field(bytes, spot, value);
    return bytes;
}

// n must not exceed the size, since the end iterator is computed without a check.
Bytes first(const Bytes& bytes, std::size_t n) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

// Its 67 bytes are longer than the 54 bytes of headers, so each header field is read from letters.
// The bit count at offset 28 is 'a' and a space, 0x2061 or 8289, which has no listing, and bfType
// shows as "Th".
Bytes text_file() {
    const std::string text =
        "This is not a picture, only a few lines of words.\r\nA second line.\r\n";
    return Bytes(text.begin(), text.end());
}

// A header that claims `width` x `height` pixels in a file of 2048 bytes.
Bytes huge_header_in_small_file(std::int16_t bits) {
    BmpFields bmp;
    bmp.width = 100000;
    bmp.height = 100000;
    bmp.bits = bits;
    if (bits <= 8) bmp.palette = sample_palette(1 << bits);
    Bytes bytes = make_bmp(bmp);
    // Fixes the length whatever the bit count. At 8 bits the headers and table take 54 + 1024 =
    // 1078 bytes, which leaves 970 for a picture that claims 100000 rows of 100000 bytes.
    bytes.resize(2048, 0x5A);
    return bytes;
}

Bytes sound_24bit() {
    BmpFields bmp;
    bmp.width = 3;
    bmp.height = 2;
    bmp.bits = 24;
    // Three pixels take 9 bytes and are padded to 12, so the file has 54 + 24 = 78 bytes. Cutting
    // 2 bytes from the end removes padding alone, yet grey must still refuse: a row counts with
    // its padding.
    bmp.pixels = pad_rows(Bytes(18, 0x40), 3, 2, 24);
    return make_bmp(bmp);
}

Bytes with_bits(std::int16_t bits) {
    // Nothing but the field changes. The table and pixels are still those of the 8-bit picture, so
    // the answer depends on the bit count and not on missing bytes.
    return with(sound_8bit(), in_file(ih::biBitCount), bits);
}

// A sound picture with a table of fewer than 256 colours.
Bytes sound_indexed(std::int16_t bits) {
    BmpFields fields;
    fields.width = 8;
    fields.height = 2;
    fields.bits = bits;
    fields.palette = sample_palette(1 << bits);
    // Eight pixels of `bits` bits fill exactly `bits` bytes, hence 2 * bits for two rows before
    // padding: 2 bytes at 1 bit, 8 bytes at 4 bits.
    fields.pixels = pad_rows(Bytes(2 * static_cast<std::size_t>(bits), 0x12), 8, 2, bits);
    return make_bmp(fields);
}

// A 1-bit picture whose pixels start 2 bytes after the header: no room for an entry.
Bytes table_without_room() {
    BmpFields fields;
    fields.width = 8;
    fields.height = 1;
    fields.bits = 1;
    // The pixels begin at 54 + 2 = 56, while the first 4-byte entry would end at 58. The pixel row
    // itself is complete, so the table is the one thing that cannot be read.
    fields.gap = 2;
    fields.pixels = Bytes(4, 0x55);
    return make_bmp(fields);
}

// Direct-colour pixels with a compression code: no plain blue, green and red bytes.
Bytes compressed_direct_colour(std::int16_t bits, bmp::Compression compression) {
    BmpFields fields;
    fields.width = 2;
    fields.height = 2;
    fields.bits = bits;
    fields.compression = static_cast<std::int32_t>(compression);
    // Enough for either bit count: 2 x 2 pixels need 16 bytes at 32 bits, and two padded rows of 8
    // at 24 bits. The refusal therefore comes from the compression code and not from a short file.
    fields.pixels = Bytes(16, 0x40);
    return make_bmp(fields);
}

// The expected answers follow from what a command needs. The listing needs a usable bit count and
// a table, so a bad width still lists 256 entries. Frequency and rotation need 8-bit uncompressed
// rows that lie inside the file. Grey accepts an indexed picture with a readable table even when
// its pixels are unreadable, but a 24-bit one must have its pixels complete.
std::vector<BrokenFile> broken_files() {
    // 1086 bytes, with the table from 54 to 1078. A pixel offset of 54 + 40 = 94 leaves room for
    // 10 entries of 4 bytes. A biSize of 66 moves the table's start to 14 + 66 = 80, and (1078 -
    // 80) / 4 rounds down to 249. Cut to 53 bytes, the file still holds biClrUsed but lacks the
    // last byte of biClrImportant, which then shows as empty.
    const Bytes base = sound_8bit();
    // Signed because it goes into a signed 32-bit header field. size + 10 gives 1096, an offset
    // beyond the end.
    const auto size = static_cast<std::int32_t>(base.size());
    BmpFields rle;
    rle.width = 4;
    rle.height = 2;
    rle.compression = static_cast<std::int32_t>(bmp::Compression::rle8);
    rle.palette = sample_palette(256);
    // A run of four 1s, end of line, a run of four 2s, end of bitmap. That makes 8 bytes, exactly
    // what 4 x 2 plain pixels would take, so a check of sizes alone would accept it; the
    // compression field has to be looked at.
    rle.pixels = {4, 1, 0, 0, 4, 2, 0, 1};
    BmpFields sixteen;
    sixteen.width = 2;
    sixteen.height = 2;
    sixteen.bits = 16;
    // Two rows of 2 x 2 bytes need no padding, so the picture is complete and is refused for its
    // bit count.
    sixteen.pixels = Bytes(8, 0x11);
    const Bytes rgb = sound_24bit();

    // One file per line group reads better than one field per line.
    // clang-format off
    return {
        // Too short to hold the headers: Open shows what is there.
        {"empty", {}, L::error, R::no_file, R::no_file, R::no_file, R::nothing_saved,
         {{"bfType", ""}, {"biBitCount", ""}}},
        {"one_byte", {'B'}, L::error, R::not_256_colours, R::cannot_grey, R::not_256_colours,
         kResult, {{"bfType", ""}, {"bfSize", ""}}},
        {"ten_bytes", first(base, 10), L::error, R::not_256_colours, R::cannot_grey,
         R::not_256_colours, kResult, {{"bfType", "BM"}, {"bfOffBits", ""}}},
        {"fifty_three_bytes", first(base, 53), L::unreadable, R::pixels_unreadable, R::cannot_grey,
         R::pixels_unreadable, kResult, {{"biBitCount", "8"}, {"biClrUsed", "0"}, {"biClrImportant", ""}}},
        {"text", text_file(), L::error, R::not_256_colours, R::cannot_grey, R::not_256_colours,
         kResult, {{"bfType", "Th"}}},
        // Cut short.
        {"truncated_table", first(base, bmp::kHeadersSize + 100), L::unreadable, R::pixels_unreadable,
         R::cannot_grey, R::pixels_unreadable, kResult},
        {"truncated_pixels", first(base, base.size() - 3), L::table, R::pixels_unreadable,
         kResult, R::pixels_unreadable, kResult, {}, 256},
        // Sizes that describe no rows inside the file.
        {"width_zero", with(base, in_file(ih::biWidth), 0), L::table, R::pixels_unreadable, kResult,
         R::pixels_unreadable, kResult, {{"biWidth", "0"}}, 256},
        {"width_negative", with(base, in_file(ih::biWidth), -4), L::table, R::pixels_unreadable, kResult,
         R::pixels_unreadable, kResult, {{"biWidth", "-4"}}, 256},
        {"width_max", with(base, in_file(ih::biWidth), 0x7FFFFFFF), L::table, R::pixels_unreadable, kResult,
         R::pixels_unreadable, kResult, {{"biWidth", "2147483647"}}, 256},
        {"height_zero", with(base, in_file(ih::biHeight), 0), L::table, R::pixels_unreadable, kResult,
         R::pixels_unreadable, kResult, {{"biHeight", "0"}}, 256},
        {"height_min", with(base, in_file(ih::biHeight), INT_MIN), L::table, R::pixels_unreadable, kResult,
         R::pixels_unreadable, kResult, {{"biHeight", "-2147483648"}}, 256},
        {"height_negative", with(base, in_file(ih::biHeight), -2), L::table, kResult, kResult, kResult,
         kResult, {{"biHeight", "-2"}}, 256},
        {"huge_in_small_file", huge_header_in_small_file(8), L::table, R::pixels_unreadable,
         kResult, R::pixels_unreadable, kResult, {{"biWidth", "100000"}, {"biHeight", "100000"}}, 256},
        // Pixel offsets outside the pixels.
        {"offbits_negative", with(base, fh::bfOffBits, -1), L::table, R::pixels_unreadable, kResult,
         R::pixels_unreadable, kResult, {{"bfOffBits", "-1"}}, 256},
        {"offbits_in_header", with(base, fh::bfOffBits, 20), L::table, R::pixels_unreadable, kResult,
         R::pixels_unreadable, kResult, {{"bfOffBits", "20"}}, 256},
        {"offbits_in_table", with(base, fh::bfOffBits, bmp::kHeadersSize + 40), L::table, kResult, kResult,
         kResult, kResult, {}, 10},
        {"offbits_past_end", with(base, fh::bfOffBits, size + 10), L::table, R::pixels_unreadable,
         kResult, R::pixels_unreadable, kResult, {}, 256},
        {"offbits_max", with(base, fh::bfOffBits, 0x7FFFFFFF), L::table, R::pixels_unreadable, kResult,
         R::pixels_unreadable, kResult, {{"bfOffBits", "2147483647"}}, 256},
        // Table sizes.
        {"clr_used_negative", with(base, in_file(ih::biClrUsed), -5), L::table, kResult, kResult, kResult,
         kResult, {{"biClrUsed", "-5"}}, 256},
        {"clr_used_huge", with(base, in_file(ih::biClrUsed), 0x7FFFFFFF), L::table, kResult, kResult,
         kResult, kResult, {{"biClrUsed", "2147483647"}}, 256},
        // Information header sizes: 12 is the OS/2 header with 3-byte entries.
        {"bi_size_12", with(base, in_file(ih::biSize), 12), L::unreadable, kResult, R::cannot_grey, kResult,
         kResult, {{"biSize", "12"}}},
        {"bi_size_66", with(base, in_file(ih::biSize), 66), L::table, kResult, kResult, kResult,
         kResult, {{"biSize", "66"}}, (1078 - 80) / 4},
        {"bi_size_huge", with(base, in_file(ih::biSize), 0x7FFFFFFF), L::unreadable, kResult, R::cannot_grey,
         kResult, kResult},
        // Bit counts.
        {"bits_0", with_bits(0), L::error, R::not_256_colours, R::cannot_grey, R::not_256_colours,
         kResult, {{"biBitCount", "0"}}},
        {"bits_7", with_bits(7), L::error, R::not_256_colours, R::cannot_grey, R::not_256_colours,
         kResult, {{"biBitCount", "7"}}},
        {"bits_30000", with_bits(30000), L::error, R::not_256_colours, R::cannot_grey,
         R::not_256_colours, kResult, {{"biBitCount", "30000"}}},
        {"bits_negative", with_bits(-8), L::error, R::not_256_colours, R::cannot_grey,
         R::not_256_colours, kResult, {{"biBitCount", "-8"}}},
        // Pictures that are not a matrix of indices, or have no table.
        {"rle8", make_bmp(rle), L::table, R::pixels_unreadable, kResult, R::pixels_unreadable,
         kResult, {{"biCompression", "1"}}, 256},
        {"rgb24", rgb, L::no_table, R::not_256_colours, kResult, R::not_256_colours, kResult},
        {"rgb24_truncated", first(rgb, rgb.size() - 2), L::no_table, R::not_256_colours,
         R::cannot_grey, R::not_256_colours, kResult},
        {"rgb16", make_bmp(sixteen), L::error, R::not_256_colours, R::cannot_grey,
         R::not_256_colours, kResult},
        {"table_without_room", table_without_room(), L::unreadable, R::not_256_colours,
         R::cannot_grey, R::not_256_colours, kResult},
        {"sound_1bit", sound_indexed(1), L::table, R::not_256_colours, kResult, R::not_256_colours,
         kResult, {}, 2},
        {"sound_4bit", sound_indexed(4), L::table, R::not_256_colours, kResult, R::not_256_colours,
         kResult, {}, 16},
        {"bitfields32", compressed_direct_colour(32, bmp::Compression::bitfields), L::error, R::not_256_colours, R::cannot_grey,
         R::not_256_colours, kResult},
        {"rgb24_rle", compressed_direct_colour(24, bmp::Compression::rle8), L::no_table, R::not_256_colours,
         R::cannot_grey, R::not_256_colours, kResult},
        {"rgb24_huge_in_small_file", huge_header_in_small_file(24), L::no_table,
         R::not_256_colours, R::cannot_grey, R::not_256_colours, kResult},
    };
    // clang-format on
}

// The fixture already derives from the GoogleTest base class, so the parameter comes in through
// the interface alone. Deriving from TestWithParam as well would bring in that base a second time.
class BrokenFileTest : public CommandSequenceTest,
                       public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, EveryCommandGivesItsDefinedAnswer) {
    const BrokenFile& file = GetParam();
    // Runs the whole sequence first, with its own checks, and returns the answers. The comparisons
    // below use EXPECT, so one wrong answer does not hide the others for the same file.
    const SequenceAnswers answers = run_every_command(file.bytes);
    for (const auto& [field, text] : file.fields) EXPECT_EQ(view.fields[field], text) << field;
    // One side is made a std::string so that the text is compared. Two char pointers would be
    // compared by address.
    EXPECT_EQ(answer_name(answers.listing), std::string(answer_name(file.listing)));
    if (file.entries >= 0) {
        EXPECT_EQ(answers.listed_entries, file.entries);
    }
    EXPECT_EQ(answer_name(answers.frequency), answer_name(file.frequency));
    EXPECT_EQ(answer_name(answers.grey), answer_name(file.grey));
    EXPECT_EQ(answer_name(answers.rotation), answer_name(file.rotation));
    EXPECT_EQ(answer_name(answers.save), answer_name(file.save));
}

INSTANTIATE_TEST_SUITE_P(HandMade, BrokenFileTest, ::testing::ValuesIn(broken_files()),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // and they must be unique within the suite. A new row has to keep to
                             // that.
                             return info.param.name;
                         });

// The header claims 100000 x 100000 pixels (10^10 bytes at 8 bits) in 2 KB:
// every size is checked against the file before anything is made that large.
TEST_F(CommandSequenceTest, HugeHeaderInSmallFileAllocatesNothingLarge) {
    // The first three counts come with a colour table, the last two without, so both forms of the
    // file are covered.
    for (const std::int16_t bits : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(bits);
        run_every_command(huge_header_in_small_file(bits));
        // Even at 1 bit the claimed pixels would take 1.25 x 10^9 bytes. The mark is reset inside
        // run_every_command after the input has been written, so building the file does not count.
        EXPECT_LT(largest_allocation(), std::size_t{256} * 1024);
    }
}

}  // namespace
}  // namespace pelscan::testing
