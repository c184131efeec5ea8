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

using A = Answer;
using L = ListingAnswer;

struct BrokenFile {
    std::string name;
    Bytes bytes;
    ListingAnswer listing;
    Answer frequency;
    Answer grey;
    Answer rotation;
    Answer save;
    std::vector<std::pair<std::string, std::string>> fields = {};  // box, text shown by Open
    std::int64_t entries = -1;                                     // listed, when a table
};

void PrintTo(const BrokenFile& file, std::ostream* out) {
    *out << file.name;
}

// 4 x 2, 8 bits, full table: 54 + 1024 + 8 bytes.
Bytes sound_8bit() {
    return make_8bit_bmp(4, 2, {0, 1, 2, 3, 4, 5, 6, 7});
}

Bytes with_i32(Bytes bytes, std::size_t offset, std::int32_t value) {
    put_i32(bytes, offset, value);
    return bytes;
}

Bytes with_i16(Bytes bytes, std::size_t offset, std::int16_t value) {
    put_i16(bytes, offset, value);
    return bytes;
}

Bytes first(const Bytes& bytes, std::size_t n) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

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
    bytes.resize(2048, 0x5A);
    return bytes;
}

Bytes sound_24bit() {
    BmpFields bmp;
    bmp.width = 3;
    bmp.height = 2;
    bmp.bits = 24;
    bmp.pixels = pad_rows(Bytes(18, 0x40), 3, 2, 24);
    return make_bmp(bmp);
}

Bytes with_bits(std::int16_t bits) {
    return with_i16(sound_8bit(), 28, bits);
}

std::vector<BrokenFile> broken_files() {
    const Bytes base = sound_8bit();
    const auto size = static_cast<std::int32_t>(base.size());
    BmpFields rle;
    rle.width = 4;
    rle.height = 2;
    rle.compression = 1;
    rle.palette = sample_palette(256);
    rle.pixels = {4, 1, 0, 0, 4, 2, 0, 1};
    BmpFields sixteen;
    sixteen.width = 2;
    sixteen.height = 2;
    sixteen.bits = 16;
    sixteen.pixels = Bytes(8, 0x11);
    const Bytes rgb = sound_24bit();

    // One file per line group reads better than one field per line.
    // clang-format off
    return {
        // Too short to hold the headers: Open shows what is there.
        {"empty", {}, L::error, A::no_file, A::no_file, A::no_file, A::beep,
         {{"Text10", ""}, {"Text6", ""}}},
        {"one_byte", {'B'}, L::error, A::not_256_colours, A::cannot_grey, A::not_256_colours,
         A::result, {{"Text10", ""}, {"Text1", ""}}},
        {"ten_bytes", first(base, 10), L::error, A::not_256_colours, A::cannot_grey,
         A::not_256_colours, A::result, {{"Text10", "BM"}, {"Text2", ""}}},
        {"fifty_three_bytes", first(base, 53), L::unreadable, A::pixels_unreadable, A::cannot_grey,
         A::pixels_unreadable, A::result, {{"Text6", "8"}, {"Text17", "0"}, {"Text18", ""}}},
        {"text", text_file(), L::error, A::not_256_colours, A::cannot_grey, A::not_256_colours,
         A::result, {{"Text10", "Th"}}},
        // Cut short.
        {"truncated_table", first(base, 54 + 100), L::unreadable, A::pixels_unreadable,
         A::cannot_grey, A::pixels_unreadable, A::result},
        {"truncated_pixels", first(base, base.size() - 3), L::table, A::pixels_unreadable,
         A::result, A::pixels_unreadable, A::result, {}, 256},
        // Sizes that describe no rows inside the file.
        {"width_zero", with_i32(base, 18, 0), L::table, A::pixels_unreadable, A::result,
         A::pixels_unreadable, A::result, {{"Text4", "0"}}, 256},
        {"width_negative", with_i32(base, 18, -4), L::table, A::pixels_unreadable, A::result,
         A::pixels_unreadable, A::result, {{"Text4", "-4"}}, 256},
        {"width_max", with_i32(base, 18, 0x7FFFFFFF), L::table, A::pixels_unreadable, A::result,
         A::pixels_unreadable, A::result, {{"Text4", "2147483647"}}, 256},
        {"height_zero", with_i32(base, 22, 0), L::table, A::pixels_unreadable, A::result,
         A::pixels_unreadable, A::result, {{"Text5", "0"}}, 256},
        {"height_min", with_i32(base, 22, INT_MIN), L::table, A::pixels_unreadable, A::result,
         A::pixels_unreadable, A::result, {{"Text5", "-2147483648"}}, 256},
        {"height_negative", with_i32(base, 22, -2), L::table, A::result, A::result, A::result,
         A::result, {{"Text5", "-2"}}, 256},
        {"huge_in_small_file", huge_header_in_small_file(8), L::table, A::pixels_unreadable,
         A::result, A::pixels_unreadable, A::result, {{"Text4", "100000"}, {"Text5", "100000"}}, 256},
        // Pixel offsets outside the pixels.
        {"offbits_negative", with_i32(base, 10, -1), L::table, A::pixels_unreadable, A::result,
         A::pixels_unreadable, A::result, {{"Text2", "-1"}}, 256},
        {"offbits_in_header", with_i32(base, 10, 20), L::table, A::pixels_unreadable, A::result,
         A::pixels_unreadable, A::result, {{"Text2", "20"}}, 256},
        {"offbits_in_table", with_i32(base, 10, 54 + 40), L::table, A::result, A::result,
         A::result, A::result, {}, 10},
        {"offbits_past_end", with_i32(base, 10, size + 10), L::table, A::pixels_unreadable,
         A::result, A::pixels_unreadable, A::result, {}, 256},
        {"offbits_max", with_i32(base, 10, 0x7FFFFFFF), L::table, A::pixels_unreadable, A::result,
         A::pixels_unreadable, A::result, {{"Text2", "2147483647"}}, 256},
        // Table sizes.
        {"clr_used_negative", with_i32(base, 46, -5), L::table, A::result, A::result, A::result,
         A::result, {{"Text17", "-5"}}, 256},
        {"clr_used_huge", with_i32(base, 46, 0x7FFFFFFF), L::table, A::result, A::result,
         A::result, A::result, {{"Text17", "2147483647"}}, 256},
        // Information header sizes: 12 is the OS/2 header with 3-byte entries.
        {"bi_size_12", with_i32(base, 14, 12), L::unreadable, A::result, A::cannot_grey, A::result,
         A::result, {{"Text3", "12"}}},
        {"bi_size_66", with_i32(base, 14, 66), L::table, A::result, A::result, A::result,
         A::result, {{"Text3", "66"}}, (1078 - 80) / 4},
        {"bi_size_huge", with_i32(base, 14, 0x7FFFFFFF), L::unreadable, A::result, A::cannot_grey,
         A::result, A::result},
        // Bit counts.
        {"bits_0", with_bits(0), L::error, A::not_256_colours, A::cannot_grey, A::not_256_colours,
         A::result, {{"Text6", "0"}}},
        {"bits_7", with_bits(7), L::error, A::not_256_colours, A::cannot_grey, A::not_256_colours,
         A::result, {{"Text6", "7"}}},
        {"bits_30000", with_bits(30000), L::error, A::not_256_colours, A::cannot_grey,
         A::not_256_colours, A::result, {{"Text6", "30000"}}},
        {"bits_negative", with_bits(-8), L::error, A::not_256_colours, A::cannot_grey,
         A::not_256_colours, A::result, {{"Text6", "-8"}}},
        // Pictures that are not a matrix of indices, or have no table.
        {"rle8", make_bmp(rle), L::table, A::pixels_unreadable, A::result, A::pixels_unreadable,
         A::result, {{"Text13", "1"}}, 256},
        {"rgb24", rgb, L::no_table, A::not_256_colours, A::result, A::not_256_colours, A::result},
        {"rgb24_truncated", first(rgb, rgb.size() - 2), L::no_table, A::not_256_colours,
         A::cannot_grey, A::not_256_colours, A::result},
        {"rgb16", make_bmp(sixteen), L::error, A::not_256_colours, A::cannot_grey,
         A::not_256_colours, A::result},
        {"rgb24_huge_in_small_file", huge_header_in_small_file(24), L::no_table,
         A::not_256_colours, A::cannot_grey, A::not_256_colours, A::result},
    };
    // clang-format on
}

class BrokenFileTest : public CommandSequenceTest,
                       public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, EveryCommandGivesItsDefinedAnswer) {
    const BrokenFile& file = GetParam();
    const SequenceAnswers answers = run_every_command(file.bytes);
    for (const auto& [box, text] : file.fields) EXPECT_EQ(view.fields[box], text) << box;
    EXPECT_EQ(answer_name(answers.listing), std::string(answer_name(file.listing)));
    if (file.entries >= 0) {
        EXPECT_EQ(answers.listed_entries, file.entries);
    }
    EXPECT_EQ(answer_name(answers.frequency), std::string(answer_name(file.frequency)));
    EXPECT_EQ(answer_name(answers.grey), std::string(answer_name(file.grey)));
    EXPECT_EQ(answer_name(answers.rotation), std::string(answer_name(file.rotation)));
    EXPECT_EQ(answer_name(answers.save), std::string(answer_name(file.save)));
}

INSTANTIATE_TEST_SUITE_P(HandMade, BrokenFileTest, ::testing::ValuesIn(broken_files()),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) {
                             return info.param.name;
                         });

// The header claims 100000 x 100000 pixels (10^10 bytes at 8 bits) in 2 KB:
// every size is checked against the file before anything is made that large.
TEST_F(CommandSequenceTest, HugeHeaderInSmallFileAllocatesNothingLarge) {
    for (const std::int16_t bits : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(bits);
        run_every_command(huge_header_in_small_file(bits));
        EXPECT_LT(largest_allocation(), std::size_t{256} * 1024);
    }
}

}  // namespace
}  // namespace pelscan::testing
