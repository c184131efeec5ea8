#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "bitmap/format/bmp_format.hpp"

namespace pelscan {

// The rules a BMP file is judged by, written once for the checker, the
// decoder and the field listing: the signature, the header kinds, which bit
// counts go with which compression and what they are called, and what makes
// a bit mask sound.

// Which information header a file carries, from its size field.
enum class HeaderKind {
    unknown,  // a size no layout has, or no size field at all
    core,     // 12 bytes, OS/2 1.x
    os2,      // 16 to 64 bytes other than 40, 52 and 56: OS/2 2.x
    info,     // 40
    v2,       // 52
    v3,       // 56
    v4,       // 108
    v5,       // 124, and any larger size
};

// The largest resolution a header can sensibly give, in pixels per metre
// (25,400 DPI); more is taken for a fault.
inline constexpr std::int64_t kMaxPelsPerMeter = 1'000'000;

// The information-header layout for a biSize value.
HeaderKind header_kind_for_size(std::uint32_t header_size);

// "BITMAPINFOHEADER", "BITMAPCOREHEADER", "OS/2 BITMAPINFOHEADER2", ...
std::string_view header_kind_name(HeaderKind kind);

namespace bmp {

// The two bytes a Windows bitmap starts with (bfType).
inline constexpr std::string_view kSignature = "BM";

}  // namespace bmp

// Whether `bytes` begin with the signature.
bool has_bmp_signature(std::span<const std::uint8_t> bytes);

// The bit counts a pixel may have: a set of counts from 0 to 64.
struct BitCountSet {
    std::uint64_t below_64 = 0;  // bit n: count n
    bool sixty_four = false;
    constexpr BitCountSet operator|(BitCountSet other) const {
        return {below_64 | other.below_64, sixty_four || other.sixty_four};
    }
};
constexpr BitCountSet bit_counts(std::initializer_list<int> counts) {
    BitCountSet set;
    for (const int n : counts) {
        if (n == 64) {
            set.sixty_four = true;
        } else {
            set.below_64 |= std::uint64_t{1} << n;
        }
    }
    return set;
}
inline constexpr BitCountSet kUsualBitCounts = bit_counts({1, 2, 4, 8, 16, 24, 32});
// The 12-byte OS/2 1.x header knows no compression and fewer bit counts.
inline constexpr BitCountSet kCoreBitCounts = bit_counts({1, 4, 8, 24});

constexpr bool allows(BitCountSet set, std::int64_t bits) {
    if (bits == 64) return set.sixty_four;
    return bits >= 0 && bits < 64 && ((set.below_64 >> bits) & 1) != 0;
}

// What a compression code stands for under one kind of header (the methods'
// Japanese names are in texts/compression_names.hpp).
struct CompressionRule {
    std::uint32_t code;
    std::string_view constant;  // "BI_RGB", ...; OS/2's own: "none", "RLE8", ..., "Huffman 1D"
    std::string_view english;   // "uncompressed", "RLE8", ..., "OS/2 Huffman 1D"
    BitCountSet bits;           // the bit counts that go with it
    bool embedded = false;      // the pixels are a stream of another format (JPEG, PNG)
};

// The rule for `code` as a header of `kind` reads it (OS/2 2.x headers give 3
// and 4 their own meanings and know no code past 4), or nullptr for a code
// that names no method.
const CompressionRule* compression_rule(std::uint32_t code, HeaderKind kind);

// The constant name of `code` ("BI_RLE8", or OS/2's "Huffman 1D"), or "unknown".
std::string_view compression_constant(std::uint32_t code, HeaderKind kind);

// The short English text of `code` as a Windows header reads it ("RLE8",
// "uncompressed", ...), or "compression 9" for a code that names no method.
std::string compression_text(std::uint32_t code);

// Whether `bits` is a bit count a file of this compression may have: one of
// the usual counts, one the compression itself lists (64 for BI_RGB), or 0
// for an embedded stream.
bool bit_count_is_valid(const CompressionRule& rule, std::int64_t bits);

// The masks an uncompressed 16- or 32-bit picture uses: 5-5-5 and 8-8-8.
struct MaskSet {
    std::uint32_t red, green, blue, alpha;
    friend bool operator==(const MaskSet&, const MaskSet&) = default;
};
inline constexpr MaskSet kDefaultMasks16 = {0x7C00, 0x03E0, 0x001F, 0};
inline constexpr MaskSet kDefaultMasks32 = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
// The sets every reader knows: 5-5-5 (with 1 bit alpha), 5-6-5, 8-8-8 (with 8 bits alpha).
bool is_common_mask_set(const MaskSet& masks);

// Mask rules. A zero mask counts as contiguous: it has no bits to judge.
bool mask_is_contiguous(std::uint32_t mask);
bool masks_overlap(std::uint32_t a, std::uint32_t b);
// Whether `mask` has bits a pixel of `bits` bits does not have.
bool mask_exceeds_bit_count(std::uint32_t mask, std::int64_t bits);

}  // namespace pelscan
