// The check report on hand-made files: each finding from a file that has just
// that fault, at the byte where it sits, and no finding on sound files.
#include "reports/check_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "reports/byte_map.hpp"
#include "support/alpha_bmp.hpp"
#include "support/bmp_writer.hpp"
#include "support/embedded_streams.hpp"
#include "support/icc_fixtures.hpp"
#include "support/report_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;
using testing::findings_text;

constexpr std::int64_t kNone = -1;
constexpr std::int64_t kTableStart = 54;                  // after a 40-byte header
constexpr std::int64_t kPixels8 = 54 + 4 * 4;             // clean_8bit's pixels
constexpr std::int64_t kHuffmanPixels = 14 + 64 + 2 * 4;  // testing::huffman_bmp's codes
constexpr std::int64_t kRle24Pixels = 14 + 64;            // testing::rle24_bmp's codes

// Fields of the V4 and V5 headers, counted from the start of the file.
constexpr std::int64_t kCsTypeAt = 14 + 56;
constexpr std::int64_t kIntentAt = 14 + 108;
// The value stored here counts from the information header at byte 14, not from the start of the
// file.
constexpr std::int64_t kProfileDataAt = 14 + 112;
// bV4CSType values.
constexpr std::uint32_t kProfileLinked = 0x4C494E4B;    // 'LINK'
constexpr std::uint32_t kProfileEmbedded = 0x4D424544;  // 'MBED'

// Guards against a finding that points past the data it describes. The upper bound is strict: 77
// is the last offset allowed in a 78-byte file, and an empty file allows nothing but kNone.
void expect_inside(const CheckReport& report, const Bytes& bytes) {
    for (const Finding& f : report.findings) {
        EXPECT_TRUE(f.offset == kNone ||
                    (f.offset >= 0 && f.offset < static_cast<std::int64_t>(bytes.size())))
            << f.kind().name << " at " << f.offset << " in a file of " << bytes.size();
    }
}

// Works on its own copy of the fields, so a case can start from a shared picture and alter one
// thing. The change comes before make_bmp lays out the bytes, unlike poked, which overwrites a
// finished file.
Bytes with(BmpFields bmp, const std::function<void(BmpFields&)>& change) {
    change(bmp);
    return make_bmp(bmp);
}

// Replaces four bytes of a finished file and leaves its length alone, so the stored file size
// still matches and no second finding comes from that.
Bytes poked(Bytes bytes, std::int64_t offset, std::uint32_t value) {
    testing::put_u32(bytes, static_cast<std::size_t>(offset), value);
    return bytes;
}

// The profile goes after the pixels: the cases below expect it at 154 + 8 = 162. The colour space
// type decides whether those bytes count as a profile or as the name of one.
Bytes v5_with_profile(std::uint32_t cs_type, const Bytes& profile) {
    Bytes bytes = testing::with_header_size(124);
    testing::append_profile(bytes, profile, cs_type);
    return bytes;
}

// Holds a recipe for the file and not its bytes, so a table can be walked for its codes alone, as
// the catalogue test does, without running the recipes.
struct CodeCase {
    FindingCode code;
    std::int64_t offset;  // where the finding must point; kNone: nowhere
    std::function<Bytes()> file;
    // Every other finding the file gives, as code@offset: the report holds
    // these and the one above, and nothing else.
    std::vector<std::string> also = {};
};

// One file per finding that the headers and the byte map give.
std::vector<CodeCase> header_cases() {
    using testing::clean_8bit;
    const std::int64_t pixels_in_v5 = 14 + 124 + 16;
    return {
        {FindingCode::bad_signature, 0,
         [] {
             Bytes b = make_bmp(clean_8bit());
             b[1] = 'Z';  // "BA" would start an OS/2 bitmap array
             return b;
         }},
        {FindingCode::truncated_headers,
         kNone,
         [] {
             Bytes b = make_bmp(clean_8bit());
             b.resize(40);
             return b;
         },
         {"file-size-mismatch@2"}},
        {FindingCode::truncated_headers,
         kNone,  // the stored masks cut off
         [] {
             Bytes b = make_bmp(testing::bitfields_16bit({0xF800, 0x07E0, 0x001F}));
             b.resize(60);
             return b;
         },
         {"file-size-mismatch@2"}},
        {FindingCode::unknown_header_size, 14,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.header_size = 66; }); }},
        {FindingCode::bad_planes, 26,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.planes = 3; }); }},
        {FindingCode::bad_bit_count, 28,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.bits = 7; }); }},
        {FindingCode::bit_count_mismatch, 28,
         [] {
             return with(testing::rle8_picture(), [](BmpFields& b) {
                 b.bits = 4;
                 b.palette.resize(4);
             });
         }},
        {FindingCode::bit_count_mismatch, 28,  // bit fields with 8 bits
         [] { return with(clean_8bit(), [](BmpFields& b) { b.compression = 3; }); }},
        {FindingCode::unknown_compression, 30,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.compression = 9; }); }},
        {FindingCode::bad_width, 18,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.width = -4; }); }},
        {FindingCode::zero_height,
         22,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.height = 0; }); },
         {"size-image-mismatch@34", "trailing-bytes@70"}},
        {FindingCode::rle_top_down, 22,
         [] { return with(testing::rle8_picture(), [](BmpFields& b) { b.height = -2; }); }},
        {FindingCode::rle_top_down,
         22,  // OS/2 RLE24
         [] {
             return testing::rle24_bmp(4, -1, {4, 1, 2, 3, 0, 1});
         },
         {"os2-header@14"}},
        {FindingCode::pixel_offset_in_headers,
         10,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.off_bits = 50; }); },
         {"trailing-bytes@70"}},
        {FindingCode::pixel_offset_past_end,
         10,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.off_bits = 5000; }); },
         {"trailing-bytes@70"}},
        {FindingCode::pixels_past_end, kPixels8 + 4,  // the second row is cut
         [] {
             Bytes b = make_bmp(clean_8bit());
             b.pop_back();
             testing::put_i32(b, 2, static_cast<std::int32_t>(b.size()));
             return b;
         }},
        {FindingCode::last_row_padding_missing, kPixels8 + 4,  // every pixel is there
         [] {
             Bytes b = with(clean_8bit(), [](BmpFields& f) {
                 f.width = 3;
                 f.pixels = {1, 2, 3, 0, 3, 2, 1, 0};
             });
             b.pop_back();
             testing::put_i32(b, 2, static_cast<std::int32_t>(b.size()));
             return b;
         }},
        {FindingCode::dimensions_too_large,
         18,
         [] {
             return with(clean_8bit(), [](BmpFields& b) {
                 b.bits = 24;
                 b.clr_used = 0;
                 b.palette.clear();
                 b.width = 70000;
                 b.height = 70000;
             });
         },
         {"pixels-past-end@54", "size-image-mismatch@34"}},
        {FindingCode::unusual_bit_count, 28,
         [] {
             return with(clean_8bit(), [](BmpFields& b) {
                 b.bits = 2;
                 b.pixels = {0x1B, 0, 0, 0, 0xE4, 0, 0, 0};
             });
         }},
        {FindingCode::file_size_mismatch, 2,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.file_size = 9999; }); }},
        {FindingCode::size_image_missing, 34,
         [] { return with(testing::rle8_picture(), [](BmpFields& b) { b.size_image = 0; }); }},
        {FindingCode::size_image_mismatch, 34,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.size_image = 12; }); }},
        {FindingCode::size_image_mismatch, 34,  // compressed data said to run past the end
         [] { return with(testing::rle8_picture(), [](BmpFields& b) { b.size_image = 400; }); }},
        {FindingCode::clr_used_too_large, 46,
         [] {
             return with(clean_8bit(), [](BmpFields& b) {
                 b.bits = 1;
                 b.clr_used = 3;
                 b.palette.resize(3);
                 b.pixels = Bytes(8, 0);
             });
         }},
        {FindingCode::colour_table_cut_short,
         46,  // the pixels start after two of four entries
         [] {
             return with(clean_8bit(), [](BmpFields& b) {
                 b.off_bits = kTableStart + 8;
                 b.pixels.insert(b.pixels.end(), 8, 0);
             });
         },
         {"size-image-mismatch@34", "index-past-table@62", "trailing-bytes@70"}},
        {FindingCode::mask_zero, kTableStart + 8,
         [] {
             return make_bmp(testing::bitfields_16bit({0xF800, 0x07E0, 0}));
         }},
        {FindingCode::masks_overlap, kTableStart + 4,
         [] {
             return make_bmp(testing::bitfields_16bit({0xF800, 0x0FE0, 0x001F}));
         }},
        {FindingCode::mask_not_contiguous, kTableStart + 8,
         [] {
             return make_bmp(testing::bitfields_16bit({0xF800, 0x07E0, 0x0015}));
         }},
        {FindingCode::mask_exceeds_bit_count, kTableStart,
         [] {
             return make_bmp(testing::bitfields_16bit({0x1F0000, 0x07E0, 0x001F}));
         }},
        {FindingCode::profile_outside_file, kProfileDataAt,
         [] {
             Bytes b = v5_with_profile(kProfileEmbedded, Bytes(16, 1));
             b.resize(b.size() - 4);
             testing::put_i32(b, 2, static_cast<std::int32_t>(b.size()));
             return b;
         }},
        {FindingCode::profile_overlaps,
         pixels_in_v5 + 4,  // the profile starts inside the pixels
         [pixels_in_v5] {
             Bytes b = v5_with_profile(kProfileEmbedded, Bytes(16, 1));
             return poked(b, kProfileDataAt, static_cast<std::uint32_t>(pixels_in_v5 + 4 - 14));
         },
         {"profile-embedded@158", "profile-unreadable@158", "trailing-bytes@174"}},
        {FindingCode::unknown_colour_space, kCsTypeAt,
         [] { return poked(testing::with_header_size(108), kCsTypeAt, 0x12345678); }},
        // A profile is a V5 value: in a V4 header the size and the contents disagree.
        {FindingCode::header_version_mismatch, kCsTypeAt,
         [] { return poked(testing::with_header_size(108), kCsTypeAt, kProfileEmbedded); }},
        {FindingCode::header_version_mismatch, kCsTypeAt,
         [] { return poked(testing::with_header_size(108), kCsTypeAt, bmp::kCsProfileLinked); }},
        {FindingCode::unknown_rendering_intent, kIntentAt,
         [] { return poked(testing::with_header_size(124), kIntentAt, 3); }},
        {FindingCode::bad_resolution, 38,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.x_pels = -2835; }); }},
        {FindingCode::bad_resolution, 42,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.y_pels = 30'000'000; }); }},
        {FindingCode::gap, kPixels8,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.gap = 6; }); }},
        {FindingCode::trailing_bytes, kPixels8 + 8,
         [] {
             Bytes b = make_bmp(clean_8bit());
             b.insert(b.end(), 3, 0);
             testing::put_i32(b, 2, static_cast<std::int32_t>(b.size()));
             return b;
         }},
        {FindingCode::colour_table_in_direct_colour, kTableStart,
         [] {
             return with(clean_8bit(), [](BmpFields& b) {
                 b.bits = 24;
                 b.pixels = Bytes(24, 0);
             });
         }},
        {FindingCode::colour_table_in_direct_colour,
         kTableStart,
         [] {
             return with(clean_8bit(), [](BmpFields& b) {
                 b.bits = 64;
                 b.pixels = Bytes(64, 0);
             });
         },
         {"linear-light-pixels@28"}},
        {FindingCode::top_down, 22,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.height = -2; }); }},
        {FindingCode::os2_header, 14, [] { return testing::with_header_size(64); }},
        {FindingCode::unusual_masks, kTableStart,
         [] {
             return make_bmp(testing::bitfields_16bit({0xF000, 0x0F00, 0x00F0}));
         }},
        {FindingCode::alpha_channel, kTableStart + 12,
         [] {
             // One pixel opaque, the others not: alpha that is neither all 0 nor all opaque.
             return with(testing::bitfields_16bit({0x7C00, 0x03E0, 0x001F, 0x8000}),
                         [](BmpFields& b) { b.pixels[1] = 0x80; });
         }},
        {FindingCode::embedded_image, pixels_in_v5 - 16,
         [] {
             Bytes b = testing::with_header_size(124);
             b.resize(14 + 124);  // no table: the PNG stream follows the header
             b.insert(b.end(), {0x89, 'P', 'N', 'G', 13, 10, 26, 10});
             testing::put_i32(b, 2, static_cast<std::int32_t>(b.size()));
             testing::put_i32(b, 10, 14 + 124);
             testing::put_i32(b, 28, 0);  // biBitCount 0 with BI_PNG, as Windows writes it
             testing::put_i32(b, 30, 5);
             testing::put_i32(b, 34, 8);
             testing::put_i32(b, 46, 0);
             return b;
         }},
        {FindingCode::embedded_size_differs,
         14 + 124,  // a 2 x 1 PNG in an 8 x 8 header
         [] {
             BmpFields bmp;
             bmp.header_size = 124;
             bmp.bits = 0;
             bmp.width = 8;
             bmp.height = 8;
             bmp.compression = 5;
             bmp.pixels = testing::kPng2x1;
             return make_bmp(bmp);
         },
         // bV4CSType 0 is calibrated RGB, here with no endpoints.
         {"embedded-image@138", "calibrated-endpoints-zero@74"}},
        {FindingCode::profile_embedded,
         pixels_in_v5 + 8,
         [] { return v5_with_profile(kProfileEmbedded, Bytes(16, 1)); },
         {"profile-unreadable@162"}},
        {FindingCode::profile_linked, pixels_in_v5 + 8,
         [] {
             const std::string name = "C:\\sRGB.icc";
             return v5_with_profile(kProfileLinked, Bytes(name.begin(), name.end() + 1));
         }},
        {FindingCode::pixels_not_checked, kNone,
         [] {
             return with(testing::rle8_picture(), [](BmpFields& b) {
                 b.width = 60000;
                 b.height = 60000;
                 b.pixels = {0, 1};
             });
         }},
    };
}

// Swaps the codes and keeps the 4 x 2 picture. Codes are a count and an index, or a 0 followed by
// 0 for end of row, 1 for end of picture, or 2 for a move by the next two bytes. Rows fill from
// the bottom up.
BmpFields rle8_with(const Bytes& stream) {
    BmpFields bmp = testing::rle8_picture();
    bmp.pixels = stream;
    return bmp;
}

// One file per finding that only decoding the pixels shows.
std::vector<CodeCase> pixel_cases() {
    using testing::clean_8bit;
    return {
        {FindingCode::rle_overrun,
         kPixels8 + 2,  // a run of 9 in a row of 4
         [] {
             return make_bmp(rle8_with({4, 1, 9, 2, 0, 1}));
         },
         {"rle-undefined-pixels@70"}},
        {FindingCode::rle_delta_outside,
         kPixels8 + 2,  // up two rows from the bottom row
         [] {
             return make_bmp(rle8_with({4, 1, 0, 2, 0, 2, 0, 1}));
         },
         {"rle-undefined-pixels@70"}},
        {FindingCode::rle_delta_outside,
         kPixels8,  // five columns right in a row of four
         [] {
             return make_bmp(rle8_with({0, 2, 5, 0, 0, 1}));
         },
         {"rle-undefined-pixels@70"}},
        {FindingCode::rle_missing_end, kNone,
         [] {
             return make_bmp(rle8_with({4, 1, 0, 0, 4, 2}));
         }},
        {FindingCode::rle_undefined_pixels, kPixels8,  // the top row is never reached
         [] {
             return make_bmp(rle8_with({4, 1, 0, 1}));
         }},
        {FindingCode::index_past_table, kPixels8 + 5,
         [] { return with(clean_8bit(), [](BmpFields& b) { b.pixels[5] = 9; }); }},
        {FindingCode::bits_outside_masks, 66 + 2,  // the top bit of a 5-5-5 pixel
         [] {
             BmpFields bmp = testing::bitfields_16bit({0x7C00, 0x03E0, 0x001F});
             bmp.pixels = {0x1F, 0x00, 0x00, 0x80, 0, 0, 0, 0};
             return make_bmp(bmp);
         }},
        // OS/2 RLE24 in a 4 x 2 picture, its codes from byte 14 + 64 on: the
        // same faults as RLE8.
        {FindingCode::rle_overrun,
         kRle24Pixels,  // a run of 9 triples in a row of 4
         [] {
             return testing::rle24_bmp(4, 2, {9, 1, 2, 3, 0, 0, 4, 4, 5, 6, 0, 1});
         },
         {"os2-header@14"}},
        {FindingCode::rle_delta_outside,
         kRle24Pixels + 4,  // up two rows from the bottom row
         [] {
             return testing::rle24_bmp(4, 2, {4, 1, 2, 3, 0, 2, 0, 2, 0, 1});
         },
         {"os2-header@14", "rle-undefined-pixels@" + std::to_string(kRle24Pixels)}},
        {FindingCode::rle_missing_end,
         kNone,  // every pixel made, then a triple cut short
         [] {
             return testing::rle24_bmp(4, 2, {4, 1, 2, 3, 0, 0, 4, 4, 5, 6, 1, 7, 8});
         },
         {"os2-header@14"}},
        {FindingCode::rle_undefined_pixels,
         kRle24Pixels,  // the top row is never reached
         [] {
             return testing::rle24_bmp(4, 2, {0, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1});
         },
         {"os2-header@14"}},
        // 64-bit pixels are worth a note, and so are channels outside 0..1.
        {FindingCode::linear_light_pixels, 28,
         [] {
             return testing::rgba64_row_bmp({{0, 4096, 8192, 8192}, {8192, 0, 0, 2048}});
         }},
        {FindingCode::channel_outside_range,
         14 + 124 + 2 * 8,  // the third pixel's red is above 1.0
         [] {
             return testing::rgba64_row_bmp(
                 {{0, 0, 0, 8192}, {8192, 8192, 8192, 8192}, {0, 0, 8193, 8192}, {-1, 0, 0, 0}});
         },
         {"linear-light-pixels@28"}},
        // The first row's last pixels are a run of 5 (at byte 10 of the
        // codes), then a run of 3 in the padding columns.
        {FindingCode::rle_run_into_padding, kPixels8 + 12,
         [] { return make_bmp(testing::rle8_to_the_stride()); }},
        {FindingCode::rle_overrun,
         kPixels8 + 12,  // past the stride: still an overrun
         [] {
             BmpFields bmp = testing::rle8_to_the_stride();
             bmp.pixels[12] = 4;
             return make_bmp(bmp);
         },
         {"rle-run-into-padding@98"}},  // the next row's
        {FindingCode::unused_byte_set, 54 + 3, [] { return make_bmp(testing::bgra_32bit()); }},
        // A V5 header's alpha mask: all 0 in BI_BITFIELDS pixels, all opaque, or under BI_RGB.
        {FindingCode::alpha_all_zero,
         14 + 124,
         [] {
             return testing::bgra_row_bmp(testing::AlphaHeader::v5_bitfields, {{1, 2, 3, 0}});
         },
         {"alpha-channel@66"}},
        {FindingCode::alpha_all_opaque,
         14 + 124,
         [] {
             return testing::bgra_row_bmp(testing::AlphaHeader::v5_bitfields, {{1, 2, 3, 255}});
         },
         {"alpha-channel@66"}},
        {FindingCode::alpha_mask_under_rgb,
         14 + 52,
         [] {
             return testing::bgra_row_bmp(testing::AlphaHeader::v5_rgb,
                                          {{1, 2, 3, 0}, {1, 2, 3, 9}});
         },
         {"unused-byte-set@145"}},
        {FindingCode::unused_byte_set, 54 + 4 + 3,  // the first pixel's fourth byte is 0
         [] {
             BmpFields bmp = testing::bgra_32bit();
             bmp.pixels[3] = 0;
             return make_bmp(bmp);
         }},
        {FindingCode::pixels_not_decoded, 30,  // CMYK: a known method, not decoded
         [] { return with(clean_8bit(), [](BmpFields& b) { b.compression = 11; }); }},
        // Huffman 1D in a 10 x 2 picture, its codes from byte 14 + 64 + 8 on.
        {FindingCode::huffman_bad_code,
         kHuffmanPixels + 2,  // thirteen bits that are no code
         [] {
             return testing::huffman_bmp(
                 10, 2, std::string(testing::kHuffmanEndOfLine) + "1000" + "011" + "0000000011111");
         },
         {"os2-header@14"}},
        {FindingCode::huffman_overrun,
         kHuffmanPixels + 2,  // white 3, black 4, white 6 in a row of 10
         [] {
             return testing::huffman_bmp(10, 2,
                                         std::string(testing::kHuffmanEndOfLine) + "1000" + "011" +
                                             "1110" + testing::kHuffmanEndOfLine + "00110101" +
                                             "0000100");
         },
         {"os2-header@14"}},
        {FindingCode::huffman_missing_end,
         kNone,  // the top row never comes
         [] {
             return testing::huffman_bmp(
                 10, 2, std::string(testing::kHuffmanEndOfLine) + "1000" + "011" + "1000");
         },
         {"os2-header@14"}},
        {FindingCode::single_entry_colour_table, 46,
         [] {
             return with(clean_8bit(), [](BmpFields& b) {
                 b.bits = 1;
                 b.clr_used = 1;
                 b.palette.resize(1);
                 b.pixels = Bytes(8, 0);
             });
         }},
    };
}

// A tiny sound bitmap to put in arrays: 1 x 1 pixels, 1 bit, OS/2 1.x header.
Bytes tiny_bitmap() {
    // Comes to 36 bytes: 14 of file header, 12 of information header, two 3-byte entries and one
    // row padded to 4.
    BmpFields bmp;
    bmp.width = 1;
    bmp.height = 1;
    bmp.bits = 1;
    bmp.header_size = 12;
    bmp.os2_layout = true;
    bmp.palette = testing::sample_palette(2);
    bmp.pixels = Bytes(4, 0);
    return make_bmp(bmp);
}

// Swaps the two-letter type at the start and keeps the rest, which gives an array element of the
// same size that is not a bitmap.
Bytes with_type(Bytes file, char a, char b) {
    file[0] = static_cast<std::uint8_t>(a);
    file[1] = static_cast<std::uint8_t>(b);
    return file;
}

// OS/2 bitmap arrays: the chain and its elements.
std::vector<CodeCase> array_cases() {
    // The recipes below capture this by value, since they run after the function has returned and
    // its locals are gone.
    const std::vector<Bytes> two = {tiny_bitmap(), tiny_bitmap()};
    // An element starts with a 14-byte array header whose link to the next element sits at byte 6;
    // the element's own file header follows at 14. So second + 6 is the second element's link and
    // second + 14 its type.
    const std::int64_t second = static_cast<std::int64_t>(testing::array_element_offset(two, 1));
    const std::string whole = "bitmap-array@0";
    // The chain is followed for 1024 elements. With 1025 in the file, the finding points at the
    // link of element 1023, counted from 0, and element 1024 shows up as trailing bytes.
    return {
        {FindingCode::bitmap_array, 0, [two] { return testing::bitmap_array(two); }},
        {FindingCode::array_next_outside,
         6,
         [] {
             Bytes b = testing::bitmap_array({tiny_bitmap()});
             testing::put_i32(b, 6, 100000);
             return b;
         },
         {whole}},
        {FindingCode::array_next_outside,
         second + 6,  // 4 bytes short of a whole array header
         [two] {
             Bytes b = testing::bitmap_array(two);
             const std::size_t at = testing::array_element_offset(two, 1);
             // Links count from the start of the file. This one leaves 10 bytes before the end,
             // where an array header needs 14.
             testing::put_i32(b, at + 6, static_cast<std::int32_t>(b.size() - 10));
             return b;
         },
         {whole}},
        {FindingCode::array_loop,
         second + 6,
         [two] {
             Bytes b = testing::bitmap_array(two);
             const std::size_t at = testing::array_element_offset(two, 1);
             // Without loop detection this link would be followed up to the element cap, and a
             // different finding would come out.
             testing::put_i32(b, at + 6, static_cast<std::int32_t>(at));  // back to itself
             return b;
         },
         {whole}},
        {FindingCode::array_not_array_header,
         6,  // to the first element's "BM"
         [] {
             Bytes b = testing::bitmap_array({tiny_bitmap()});
             testing::put_i32(b, 6, 14);
             return b;
         },
         {whole}},
        {FindingCode::array_element_not_bitmap,
         second + 14,
         [] {
             return testing::bitmap_array({tiny_bitmap(), with_type(tiny_bitmap(), 'C', 'I')});
         },
         {whole}},
        {FindingCode::array_without_bitmap,
         kNone,
         [] { return testing::bitmap_array({with_type(tiny_bitmap(), 'P', 'T')}); },
         {whole, "array-element-not-bitmap@14"}},
        {FindingCode::array_too_many_elements,
         static_cast<std::int64_t>(
             testing::array_element_offset(std::vector<Bytes>(1025, tiny_bitmap()), 1023)) +
             6,
         [] { return testing::bitmap_array(std::vector<Bytes>(1025, tiny_bitmap())); },
         // The element past the cap is not mapped.
         {whole, "trailing-bytes@" + std::to_string(testing::array_element_offset(
                                         std::vector<Bytes>(1025, tiny_bitmap()), 1024))}},
        // A fault of a later bitmap is found where it sits.
        {FindingCode::bad_planes,
         second + 14 + 14 + 8,
         [two] {
             Bytes b = testing::bitmap_array(two);
             // After the array and file headers, 8 bytes into the 12-byte header, past its 4-byte
             // size and two 2-byte dimensions, comes the plane count. It is 2 bytes wide there; a
             // 4-byte write would spill into the bit count.
             testing::put_i16(b, testing::array_element_offset(two, 1) + 14 + 14 + 8, 2);
             return b;
         },
         {whole}},
    };
}

// Gives code@offset strings that compare without regard to order. In a multiset, a finding given
// twice at one place does not pass for one.
std::multiset<std::string> finding_set(const CheckReport& report) {
    std::multiset<std::string> set;
    for (const Finding& f : report.findings) {
        set.insert(std::string(f.kind().name) + "@" + std::to_string(f.offset));
    }
    return set;
}

// Builds the expected strings the way finding_set does, so a wrong offset, a missing finding and
// an extra one all fail in the same comparison.
void expect_case(const CodeCase& c, const Bytes& bytes) {
    const CheckReport report = check_bmp(bytes);
    std::multiset<std::string> expected(c.also.begin(), c.also.end());
    expected.insert(std::string(finding_kind(c.code).name) + "@" + std::to_string(c.offset));
    EXPECT_EQ(finding_set(report), expected) << "found: " << findings_text(report);
    expect_inside(report, bytes);
}

// One file per colour-space finding: V5 files whose profile follows the
// pixels (at 162) or a V4 file.
std::vector<CodeCase> colour_space_cases() {
    constexpr std::int64_t kProfileAt = 14 + 124 + 16 + 8;
    const std::string at = "@" + std::to_string(kProfileAt);
    const auto linked = [](const std::string& name) {
        return v5_with_profile(kProfileLinked, Bytes(name.begin(), name.end()));
    };
    return {
        {FindingCode::profile_size_mismatch,
         kProfileAt,
         [] {
             Bytes profile = testing::srgb_profile();
             profile.resize(profile.size() + 4);  // bV5ProfileSize 4 more than the ICC header's
             return v5_with_profile(kProfileEmbedded, profile);
         },
         {"profile-embedded" + at}},
        {FindingCode::profile_unreadable,
         kProfileAt,
         [] {
             Bytes profile(132, 0);  // an ICC header of the right size and nothing else
             profile[3] = 132;
             return v5_with_profile(kProfileEmbedded, profile);
         },
         {"profile-embedded" + at}},
        {FindingCode::profile_colour_space_mismatch,
         kProfileAt + 16,
         [] { return v5_with_profile(kProfileEmbedded, testing::grey_profile()); },
         {"profile-embedded" + at}},
        {FindingCode::linked_name_unterminated,
         kProfileAt,
         [linked] { return linked("C:\\sRGB.icc"); },
         {"profile-linked" + at}},
        {FindingCode::linked_name_not_windows_1252,
         kProfileAt,
         [linked] { return linked(std::string("C:\\\x81.icc") + '\0'); },
         {"profile-linked" + at}},
        {FindingCode::calibrated_endpoints_zero, 14 + 60,
         [] { return poked(testing::with_header_size(108), kCsTypeAt, 0); }},
        {FindingCode::profile_offset_from_file_start,
         kProfileDataAt,
         [] {
             Bytes b = v5_with_profile(kProfileEmbedded, testing::srgb_profile());
             return poked(b, kProfileDataAt, static_cast<std::uint32_t>(kProfileAt));
         },
         {"gap" + at}},  // the profile's first 14 bytes lie outside the region it is given
    };
}

TEST(CheckReport, EachColourSpaceFaultIsFoundWhereItSits) {
    for (const CodeCase& c : colour_space_cases()) {
        SCOPED_TRACE(finding_kind(c.code).name);
        expect_case(c, c.file());
    }
}

TEST(CheckReport, ASoundProfileGivesOnlyItsNote) {
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"sRGB", testing::srgb_profile()},
        {"CMYK", testing::cmyk_profile()},
    };
    EXPECT_EQ(findings_text(check_bmp(v5_with_profile(kProfileEmbedded, cases[0].second))),
              "profile-embedded@162 ");
    // A CMYK profile does not fit RGB pixels either.
    EXPECT_EQ(findings_text(check_bmp(v5_with_profile(kProfileEmbedded, cases[1].second))),
              "profile-colour-space-mismatch@178 profile-embedded@162 ");
}

TEST(CheckReport, EachHeaderFaultIsFoundWhereItSits) {
    for (const CodeCase& c : header_cases()) {
        SCOPED_TRACE(finding_kind(c.code).name);
        expect_case(c, c.file());
    }
}

TEST(CheckReport, EachPixelFaultIsFoundWhereItSits) {
    for (const CodeCase& c : pixel_cases()) {
        SCOPED_TRACE(finding_kind(c.code).name);
        expect_case(c, c.file());
    }
}

TEST(CheckReport, EachBitmapArrayFaultIsFoundWhereItSits) {
    for (const CodeCase& c : array_cases()) {
        SCOPED_TRACE(finding_kind(c.code).name);
        expect_case(c, c.file());
    }
}

TEST(CheckReport, EveryCodeOfTheCatalogueHasAFileThatShowsIt) {
    std::set<FindingCode> shown = {FindingCode::cannot_read};  // AFileThatCannotBeReadGivesOneError
    for (const CodeCase& c : header_cases()) shown.insert(c.code);
    for (const CodeCase& c : pixel_cases()) shown.insert(c.code);
    for (const CodeCase& c : array_cases()) shown.insert(c.code);
    for (const CodeCase& c : colour_space_cases()) shown.insert(c.code);
    std::set<std::string_view> names;
    for (const FindingKind& kind : finding_catalogue()) {
        EXPECT_TRUE(shown.count(kind.code)) << kind.name << " has no file that shows it";
        EXPECT_TRUE(names.insert(kind.name).second) << kind.name << " twice";
        EXPECT_FALSE(kind.english.empty() || kind.japanese.empty()) << kind.name;
        for (const char c : kind.name) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') << kind.name;
        }
    }
}

// ImageMagick's own RLE8 output, where it is installed: every row runs to its stride.
TEST(CheckReport, ImageMagicksRunLengthOutputIsOnlyWarnedAbout) {
    // The tool is optional: without it, or if it makes no file, the test is skipped and does not
    // fail.
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "no convert";
    const testing::TempFolder folder;
    const std::string path = folder.file("magick.bmp");
    // 45 pixels at 8 bits pad to a stride of 48, so a run to the stride covers 3 columns beyond
    // the picture.
    const std::string command =
        "convert -size 45x29 gradient:red-blue -colors 16 -type Palette "
        "-compress RLE 'BMP3:" +
        path + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "convert made no file";
    const CheckReport report = check_bmp_file(path);
    std::set<FindingCode> codes;
    for (const Finding& f : report.findings) codes.insert(f.code);
    EXPECT_EQ(codes, std::set<FindingCode>{FindingCode::rle_run_into_padding})
        << findings_text(report);
}

// A code that leaves the bitmap breaks the stream, a run past the row or a
// delta alike: the file is in error. A run into the padding columns, which
// stays inside the stored rows, is only warned about.
TEST(CheckReport, RunLengthCodesThatLeaveTheBitmapAreErrors) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool error;
    };
    const Case cases[] = {
        {"a run of 9 in a row of 4", make_bmp(rle8_with({4, 1, 9, 2, 0, 1})), true},
        {"a delta above the top row", make_bmp(rle8_with({4, 1, 0, 2, 0, 2, 0, 1})), true},
        {"a delta right of the last column", make_bmp(rle8_with({0, 2, 5, 0, 0, 1})), true},
        {"a run into the padding columns", make_bmp(testing::rle8_to_the_stride()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CheckReport report = check_bmp(c.bytes);
        EXPECT_EQ(report.has_at_least(Severity::error), c.error) << findings_text(report);
        EXPECT_TRUE(report.has_at_least(Severity::warning)) << findings_text(report);
    }
}

TEST(CheckReport, AFileThatCannotBeReadGivesOneError) {
    const testing::TempFolder folder;
    const CheckReport report = check_bmp_file(folder.file("missing.bmp"));
    // Has to stop the test on failure, because the lines below read findings[0].
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].code, FindingCode::cannot_read);
    EXPECT_EQ(report.findings[0].offset, kNone);
    EXPECT_TRUE(report.has_at_least(Severity::error));
}

TEST(CheckReport, SoundFilesOfEveryHeaderKindGiveNoFinding) {
    struct Clean {
        const char* what;
        Bytes bytes;
    };
    const Clean cases[] = {
        {"12-byte header", testing::os2_layout_picture(12)},
        {"40-byte header", make_bmp(testing::clean_8bit())},
        {"52-byte header", testing::with_header_size(52)},
        {"56-byte header", testing::with_header_size(56)},
        {"108-byte header", testing::with_header_size(108)},
        {"124-byte header", testing::with_header_size(124)},
        {"16-bit 5-6-5 bit fields", make_bmp(testing::bitfields_16bit({0xF800, 0x07E0, 0x001F}))},
        {"RLE8", make_bmp(testing::rle8_picture())},
    };
    for (const Clean& c : cases) {
        EXPECT_EQ(findings_text(check_bmp(c.bytes)), "") << c.what;
    }
    // OS/2 2.x headers are sound but worth a note: many readers do not know them.
    EXPECT_EQ(findings_text(check_bmp(testing::with_header_size(64))), "os2-header@14 ");
    EXPECT_EQ(findings_text(check_bmp(testing::os2_layout_picture(16))), "os2-header@14 ");
}

TEST(CheckReport, ErrorsComeFirstThenWarningsThenInfosInFileOrder) {
    // The fields are set in neither severity nor offset order, so the report has to sort: the
    // error at 26 precedes the warnings at 2 and 38, and the infos at 22 and 70 close the list.
    BmpFields bmp = testing::clean_8bit();
    bmp.height = -2;    // info at 22
    bmp.x_pels = -1;    // warning at 38
    bmp.file_size = 1;  // warning at 2
    bmp.planes = 0;     // error at 26
    bmp.gap = 2;        // info at 70
    EXPECT_EQ(findings_text(check_bmp(make_bmp(bmp))),
              "bad-planes@26 file-size-mismatch@2 bad-resolution@38 top-down@22 gap@70 ");
}

TEST(CheckReport, NothingBeyondTheHeadersIsJudgedWhenTheyAreCut) {
    // Only what the bytes show: a signature, a cut header, no guess at the rest.
    for (std::size_t size : {0u, 1u, 13u, 14u, 17u, 30u, 53u}) {
        // The sizes sit on edges: 0 and 1 lack a whole signature, 13 and 14 are either side of the
        // file header's end, 17 cuts the header size field by a byte, and 53 is one short of the
        // full headers.
        Bytes bytes = make_bmp(testing::clean_8bit());
        bytes.resize(size);
        const CheckReport report = check_bmp(bytes);
        std::set<FindingCode> codes;
        for (const Finding& f : report.findings) codes.insert(f.code);
        std::set<FindingCode> expected = {FindingCode::truncated_headers};
        if (size < 2) expected.insert(FindingCode::bad_signature);
        // The stored size lies at bytes 2 to 5, yet it is judged from 14 bytes on, once the file
        // header is whole.
        if (size >= 14) expected.insert(FindingCode::file_size_mismatch);
        EXPECT_EQ(codes, expected) << size << ": " << findings_text(report);
        expect_inside(report, bytes);
    }
}

// The decoder's faults reach the report through one table: every kind must
// give its own finding, and a missing end code hides what it explains.
TEST(CheckReport, EveryDecodeFaultGivesItsFinding) {
    using Fault = DecodeFaultKind;
    const std::map<Fault, std::string> finding = {
        {Fault::rle_overrun, "rle-overrun@72"},
        {Fault::rle_run_into_padding, "rle-run-into-padding@72"},
        {Fault::rle_delta_outside, "rle-delta-outside@72"},
        {Fault::rle_end_missing, "rle-missing-end@-1"},
        {Fault::pixels_cut, "pixels-past-end@72"},
        {Fault::index_past_table, "index-past-table@72"},
        {Fault::bits_outside_masks, "bits-outside-masks@72"},
        {Fault::unused_byte_set, "unused-byte-set@72"},
        {Fault::rle_pixels_undefined, "rle-undefined-pixels@72"},
        {Fault::huffman_bad_code, "huffman-bad-code@72"},
        {Fault::huffman_overrun, "huffman-overrun@72"},
        {Fault::huffman_end_missing, "huffman-missing-end@-1"},
        {Fault::channel_outside_range, "channel-outside-range@72"},
    };
    const Bytes bytes = make_bmp(testing::rle8_picture());
    const DecodedImage sound = decode_bmp(bytes);
    ASSERT_TRUE(sound.decoded && sound.faults.empty());
    const ByteMap map = map_bytes(bytes, sound.layout);
    const auto findings_with = [&](std::initializer_list<Fault> faults) {
        DecodeReport decoded = sound;
        for (const Fault fault : faults) {
            const bool placed =
                fault != Fault::rle_end_missing && fault != Fault::huffman_end_missing;
            decoded.faults.note(fault, placed ? kPixels8 + 2 : kNone);
        }
        return finding_set(check_bmp(bytes, decoded, map));
    };
    for (std::size_t i = 0; i < kDecodeFaultKinds; ++i) {
        const auto fault = static_cast<Fault>(i);
        SCOPED_TRACE(i);
        ASSERT_TRUE(finding.count(fault));
        EXPECT_EQ(findings_with({fault}), std::multiset<std::string>{finding.at(fault)});
    }
    EXPECT_EQ(
        findings_with({Fault::rle_pixels_undefined, Fault::pixels_cut, Fault::rle_end_missing}),
        std::multiset<std::string>{"rle-missing-end@-1"});
}

}  // namespace
}  // namespace pelscan
