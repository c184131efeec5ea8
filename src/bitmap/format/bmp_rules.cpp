/*
 * Answers questions about BMP header sizes, compression codes and bit masks from constant tables
 * and small bit tests. Compression lookups go through find_rule, which searches either the Windows
 * or the OS/2 table, as the same code can mean different things in each. The functions keep no
 * state, so they can be called in any order.
 */
#include "bitmap/format/bmp_rules.hpp"

#include <algorithm>
#include <bit>
#include <iterator>

#include "bitmap/text/text_format.hpp"

namespace pelscan {

namespace {

using bmp::Compression;

constexpr std::uint32_t code_of(Compression c) {
    return static_cast<std::uint32_t>(c);
}

// JPEG and PNG streams carry their own pixel depth, so a bit count of 0 is allowed for them.
constexpr BitCountSet kEmbeddedBitCounts = kUsualBitCounts | bit_counts({0});
constexpr BitCountSet kMaskedBitCounts = bit_counts({16, 32});

// Windows writes and shows 64-bit BI_RGB pixels (four 16-bit channels).
constexpr CompressionRule kWindowsRules[] = {
    {code_of(Compression::rgb), "BI_RGB", "uncompressed", kUsualBitCounts | bit_counts({64})},
    {code_of(Compression::rle8), "BI_RLE8", "RLE8", bit_counts({8})},
    {code_of(Compression::rle4), "BI_RLE4", "RLE4", bit_counts({4})},
    {code_of(Compression::bitfields), "BI_BITFIELDS", "BITFIELDS", kMaskedBitCounts},
    {code_of(Compression::jpeg), "BI_JPEG", "JPEG", kEmbeddedBitCounts, true},
    {code_of(Compression::png), "BI_PNG", "PNG", kEmbeddedBitCounts, true},
    {code_of(Compression::alpha_bitfields), "BI_ALPHABITFIELDS", "ALPHABITFIELDS",
     kMaskedBitCounts},
    {code_of(Compression::cmyk), "BI_CMYK", "CMYK", kUsualBitCounts},
    {code_of(Compression::cmyk_rle8), "BI_CMYKRLE8", "CMYK RLE8", bit_counts({8})},
    {code_of(Compression::cmyk_rle4), "BI_CMYKRLE4", "CMYK RLE4", bit_counts({4})},
};

// OS/2 2.x: the first three as Windows has them, then its own two; nothing after.
constexpr CompressionRule kOs2Rules[] = {
    {code_of(Compression::rgb), "none", "uncompressed", kUsualBitCounts},
    {code_of(Compression::rle8), "RLE8", "RLE8", bit_counts({8})},
    {code_of(Compression::rle4), "RLE4", "RLE4", bit_counts({4})},
    {bmp::kOs2Huffman1D, "Huffman 1D", "OS/2 Huffman 1D", bit_counts({1})},
    {bmp::kOs2Rle24, "RLE24", "OS/2 RLE24", bit_counts({24})},
};

// The pointer leads into the table `rules` views. Both tables here are constants that live as long
// as the program, so callers may keep it.
const CompressionRule* find_rule(std::span<const CompressionRule> rules, std::uint32_t code) {
    const auto found = std::find_if(rules.begin(), rules.end(),
                                    [code](const CompressionRule& r) { return r.code == code; });
    return found == rules.end() ? nullptr : &*found;
}

// Each row is red, green, blue, alpha, and is_common_mask_set compares all four exactly. The same
// masks with red and blue swapped do not match.
constexpr MaskSet kCommonMaskSets[] = {
    kDefaultMasks16,
    {0x7C00, 0x03E0, 0x001F, 0x8000},
    {0xF800, 0x07E0, 0x001F, 0},
    kDefaultMasks32,
    {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
};

}  // namespace

// The exact sizes are tested first because 40, 52 and 56 also lie in the OS/2 range of 16 to 64.
// So 40 is info, 64 is os2 and 200 is v5, while 100 falls between the known layouts and is
// unknown.
HeaderKind header_kind_for_size(std::uint32_t size) {
    switch (size) {
        case bmp::kCoreHeaderSize:
            return HeaderKind::core;
        case bmp::kInfoHeaderSize:
            return HeaderKind::info;
        case bmp::kV2HeaderSize:
            return HeaderKind::v2;
        case bmp::kV3HeaderSize:
            return HeaderKind::v3;
        case bmp::kV4HeaderSize:
            return HeaderKind::v4;
        case bmp::kV5HeaderSize:
            return HeaderKind::v5;
        default:
            break;
    }
    if (size > bmp::kV5HeaderSize) return HeaderKind::v5;
    if (size >= bmp::kOs2MinHeaderSize && size <= bmp::kOs2MaxHeaderSize) return HeaderKind::os2;
    return HeaderKind::unknown;
}

std::string_view header_kind_name(HeaderKind kind) {
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a kind is added.
    switch (kind) {
        case HeaderKind::core:
            return "BITMAPCOREHEADER";
        case HeaderKind::os2:
            return "OS/2 BITMAPINFOHEADER2";
        case HeaderKind::info:
            return "BITMAPINFOHEADER";
        case HeaderKind::v2:
            return "BITMAPV2INFOHEADER";
        case HeaderKind::v3:
            return "BITMAPV3INFOHEADER";
        case HeaderKind::v4:
            return "BITMAPV4HEADER";
        case HeaderKind::v5:
            return "BITMAPV5HEADER";
        case HeaderKind::unknown:
            break;
    }
    return "unknown";
}

bool has_bmp_signature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= bmp::kSignature.size() &&
           std::equal(bmp::kSignature.begin(), bmp::kSignature.end(), bytes.begin(),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

const CompressionRule* compression_rule(std::uint32_t code, HeaderKind kind) {
    // Code 3 is Huffman 1D for an os2 header and BI_BITFIELDS otherwise. Core and unknown kinds
    // are looked up in the Windows table as well.
    return kind == HeaderKind::os2 ? find_rule(kOs2Rules, code) : find_rule(kWindowsRules, code);
}

std::string_view compression_constant(std::uint32_t code, HeaderKind kind) {
    const CompressionRule* rule = compression_rule(code, kind);
    return rule != nullptr ? rule->constant : "unknown";
}

std::string compression_text(std::uint32_t code) {
    const CompressionRule* rule = find_rule(kWindowsRules, code);
    return rule != nullptr ? std::string(rule->english) : "compression " + decimal_text(code);
}

bool bit_count_is_valid(const CompressionRule& rule, std::int64_t bits) {
    // A usual count passes even where rule.bits leaves it out: 24 is accepted under BI_RLE8. 64
    // passes only through the bits of the Windows BI_RGB rule, and 3 passes under no rule.
    return allows(kUsualBitCounts, bits) || allows(rule.bits, bits) || (bits == 0 && rule.embedded);
}

bool is_common_mask_set(const MaskSet& masks) {
    return std::find(std::begin(kCommonMaskSets), std::end(kCommonMaskSets), masks) !=
           std::end(kCommonMaskSets);
}

bool mask_is_contiguous(std::uint32_t mask) {
    // Must come before the shift: countr_zero(0) is 32, and shifting a 32-bit value by 32 is
    // undefined.
    if (mask == 0) return true;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    // Adding 1 to an unbroken run of ones clears it and sets the next bit. 0x07E0 shifts to 0x3F,
    // and 0x3F & 0x40 is 0; 0x0500 shifts to 5, and 5 & 6 is 4, so it has a gap. A full 32-bit
    // mask wraps to 0 and passes.
    return (shifted & (shifted + 1)) == 0;
}

bool masks_overlap(std::uint32_t a, std::uint32_t b) {
    // A zero mask overlaps nothing, itself included.
    return (a & b) != 0;
}

bool mask_exceeds_bit_count(std::uint32_t mask, std::int64_t bits) {
    // At 16 bits, 0x00FF0000 leaves 0xFF after the shift and exceeds the pixel, while 0x8000
    // leaves 0. From 32 bits up a 32-bit mask always fits, and a negative count gives false before
    // it can reach the shift.
    return bits < 32 && bits >= 0 && (std::uint64_t{mask} >> bits) != 0;
}

}  // namespace pelscan
