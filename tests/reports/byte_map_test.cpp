// The byte map: every byte of a file in a region, structures where the
// headers put them, and the bytes two of them claim.
#include "reports/byte_map.hpp"

#include <gtest/gtest.h>

#include "reports/pixel_data_extent.hpp"
#include "support/bmp_writer.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;

// Each region prints as "kind start-end; " with an exclusive end. The separator follows the last
// one too, so the expected strings end in a space.
std::string regions_text(const ByteMap& map) {
    std::string text;
    for (const Region& r : map.regions) {
        text += std::string(region_kind_name(r.kind)) + " " + std::to_string(r.start) + "-" +
                std::to_string(r.end) + "; ";
    }
    return text;
}

// Both kinds print in the order the overlap holds them, so a test also fixes which claimant comes
// first. A map without overlaps gives "".
std::string overlaps_text(const ByteMap& map) {
    std::string text;
    for (const Overlap& o : map.overlaps) {
        text += std::string(region_kind_name(o.first)) + "+" +
                std::string(region_kind_name(o.second)) + " " + std::to_string(o.start) + "-" +
                std::to_string(o.end) + "; ";
    }
    return text;
}

ByteMap map_of(const Bytes& bytes) {
    return map_bytes(bytes, read_bmp_layout(bytes));
}

// Sorted, inside the file, and no byte left out.
void expect_covered(const ByteMap& map) {
    // The furthest end reached so far. A region may start before it, which is an overlap, but not
    // after it, which would leave a hole.
    std::int64_t covered = 0;
    std::int64_t last_start = 0;
    for (const Region& r : map.regions) {
        EXPECT_GE(r.start, last_start) << regions_text(map);
        // A region without bytes fails here, so an empty structure must stay out of the list.
        EXPECT_LT(r.start, r.end) << regions_text(map);
        EXPECT_LE(r.start, covered) << "hole before " << r.start << ": " << regions_text(map);
        EXPECT_LE(r.end, map.size) << regions_text(map);
        last_start = r.start;
        // The maximum is kept because a region lying within an earlier one must not pull the mark
        // back.
        covered = std::max(covered, r.end);
    }
    EXPECT_EQ(covered, map.size) << regions_text(map);
}

TEST(ByteMap, StructuresOfEachKindOfFile) {
    Bytes trailing = make_bmp(testing::clean_8bit());
    trailing.insert(trailing.end(), 5, 0);
    // The header ends at 14 + 124 = 138, the 16-byte table at 154 and the pixels at 162. Four
    // zeros reach 166 and the 20 profile bytes 186.
    Bytes profiled = testing::with_header_size(124);
    profiled.insert(profiled.end(), 4, 0);  // a gap before the profile
    testing::append_profile(profiled, Bytes(20, 7), bmp::kCsProfileEmbedded);
    BmpFields gap = testing::clean_8bit();
    gap.gap = 6;
    BmpFields rle_without_size = testing::rle8_picture();
    // With no size stored, the end has to come from the codes: they take 14 bytes, 70 to 84, which
    // leaves the three 9s as trailing bytes 84 to 87.
    rle_without_size.size_image = 0;
    rle_without_size.pixels.insert(rle_without_size.pixels.end(), {9, 9, 9});  // after the end code

    struct Case {
        const char* what;
        Bytes bytes;
        std::string regions;
    };
    const Case cases[] = {
        {"8 bits, 4 entries", make_bmp(testing::clean_8bit()),
         "file_header 0-14; info_header 14-54; colour_table 54-70; pixels 70-78; "},
        {"12-byte header, 3-byte entries", testing::os2_layout_picture(12),
         "file_header 0-14; info_header 14-26; colour_table 26-32; pixels 32-40; "},
        {"masks after the header", make_bmp(testing::bitfields_16bit({0xF800, 0x07E0, 0x001F})),
         "file_header 0-14; info_header 14-54; bit_masks 54-66; pixels 66-74; "},
        {"gap before the pixels", make_bmp(gap),
         "file_header 0-14; info_header 14-54; colour_table 54-70; gap 70-76; pixels 76-84; "},
        {"trailing bytes", trailing,
         "file_header 0-14; info_header 14-54; colour_table 54-70; pixels 70-78; trailing 78-83; "},
        {"profile after a gap", profiled,
         "file_header 0-14; info_header 14-138; colour_table 138-154; pixels 154-162; gap 162-166; "
         "icc_profile 166-186; "},
        {"run-length data without biSizeImage ends at its end code", make_bmp(rle_without_size),
         "file_header 0-14; info_header 14-54; colour_table 54-70; pixels 70-84; trailing 84-87; "},
        {"RLE data with biSizeImage", make_bmp(testing::rle8_picture()),
         "file_header 0-14; info_header 14-54; colour_table 54-70; pixels 70-84; "},
    };
    for (const Case& c : cases) {
        const ByteMap map = map_of(c.bytes);
        EXPECT_EQ(regions_text(map), c.regions) << c.what;
        EXPECT_EQ(overlaps_text(map), "") << c.what;
        expect_covered(map);
    }
}

TEST(ByteMap, StructuresThatClaimTheSameBytesAreListedAsOverlaps) {
    BmpFields table_into_pixels = testing::clean_8bit();
    // The table still claims its four entries, up to 70, and the 8 pixel bytes also run from 62 to
    // 70.
    table_into_pixels.off_bits = 62;  // two entries in
    Bytes profile_in_pixels = testing::with_header_size(124);
    testing::append_profile(profile_in_pixels, Bytes(8, 1), bmp::kCsProfileLinked);
    // The field counts from the start of the info header, hence the minus 14. The profile then
    // claims 156 to 164 and the pixels 154 to 162, so they share 156 to 162.
    testing::put_u32(profile_in_pixels, 14 + bmp::info_header::bV5ProfileData.offset, 156 - 14);
    BmpFields pixels_in_header = testing::clean_8bit();
    // Pixels now run from 50 to 58, four bytes in the header and four in the table. They start
    // before the table, so the second overlap names them first.
    pixels_in_header.off_bits = 50;

    struct Case {
        const char* what;
        Bytes bytes;
        std::string overlaps;
    };
    const Case cases[] = {
        {"table into the pixels", make_bmp(table_into_pixels), "colour_table+pixels 62-70; "},
        {"profile inside the pixels", profile_in_pixels, "pixels+icc_profile 156-162; "},
        {"pixels from inside the header", make_bmp(pixels_in_header),
         "info_header+pixels 50-54; pixels+colour_table 54-58; "},
    };
    for (const Case& c : cases) {
        const ByteMap map = map_of(c.bytes);
        EXPECT_EQ(overlaps_text(map), c.overlaps) << c.what << ": " << regions_text(map);
        expect_covered(map);
    }
}

TEST(ByteMap, CutAndNonsenseFilesStayInsideTheirBytes) {
    const Bytes whole = make_bmp(testing::clean_8bit());
    // Cuts at each length from 0 to 78 bytes, so every structure is once missing, once partial and
    // once whole.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        const ByteMap map =
            map_of(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_EQ(map.size, static_cast<std::int64_t>(size));
        expect_covered(map);
    }
    BmpFields huge = testing::clean_8bit();
    huge.header_size = -1;       // 4 GiB header
    // At four bytes an entry this is about 8 GiB, more than 32 bits can count.
    huge.clr_used = 0x7FFFFFFF;  // and table
    expect_covered(map_of(make_bmp(huge)));
    huge.header_size = 40;
    huge.width = 0x7FFFFFFF;
    // A row is padded to 2^31 bytes, so the rows take nearly 2^62 bytes. That fits a signed 64-bit
    // count; the same size in bits would not.
    huge.height = 0x7FFFFFFF;
    expect_covered(map_of(make_bmp(huge)));
}

TEST(RleStreamEnd, FollowsCodeLengthsToTheEndCode) {
    struct Case {
        const char* what;
        Bytes stream;
        PixelForm form;
        std::int64_t end;
    };
    const PixelForm rle8 = PixelForm::rle8;
    const PixelForm rle4 = PixelForm::rle4;
    const PixelForm rle24 = PixelForm::rle24;
    // Each end is one past the end code 0, 1. In the jump case the two operands are themselves 0,
    // 1: a walk that did not skip them would stop at 4, not 6. The odd RLE8 literal takes 2 + 3 +
    // 1 pad bytes, then the end code makes 8.
    const Case cases[] = {
        {"runs, line end, end", {3, 1, 0, 0, 2, 5, 0, 1, 7, 7}, rle8, 8},
        {"jump takes two more bytes", {0, 2, 0, 1, 0, 1}, rle8, 6},
        {"odd RLE8 literal is padded", {0, 3, 1, 2, 3, 0, 0, 1}, rle8, 8},
        {"RLE4 literal of 5 pixels: 3 bytes and a pad", {0, 5, 0x12, 0x34, 0x50, 0, 0, 1}, rle4, 8},
        {"RLE4 literal of 4 pixels: 2 bytes", {0, 4, 0x12, 0x34, 0, 1}, rle4, 6},
        {"no end code: the end of the bytes", {4, 1, 0, 0, 2}, rle8, 5},
        {"literal running past the end", {0, 200, 1, 2}, rle8, 4},
        {"RLE24 run: a count and a triple", {5, 1, 2, 3, 0, 0, 0, 1, 9}, rle24, 8},
        {"RLE24 literal of 3 triples: 9 bytes and a pad",
         {0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1},
         rle24,
         14},
        {"RLE24 literal of 4 triples: 12 bytes",
         {0, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1},
         rle24,
         16},
    };
    for (const Case& c : cases) {
        // No width or height goes in: the end depends on code lengths alone, not on whether the
        // codes fit a picture.
        EXPECT_EQ(rle_stream_end(c.stream, 0, pixel_form_traits(c.form)), c.end) << c.what;
    }
}

}  // namespace
}  // namespace pelscan
