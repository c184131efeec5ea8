#pragma once

#include <array>
#include <cstdint>

#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

// Where a 16- or 32-bit picture says its pixels carry alpha.
enum class AlphaDeclared {
    none,             // no alpha mask: alpha, if any, sits in bits no colour mask covers
    bitfields,        // an alpha mask under BI_BITFIELDS (in a V4/V5 header)
    alpha_bitfields,  // an alpha mask under BI_ALPHABITFIELDS
    rgb_header,       // a V4/V5 header names an alpha mask, but the compression is BI_RGB
};

// What the alpha bits of the pixels hold.
enum class AlphaValues {
    none,    // no bits to hold alpha (no room, or no pixel read)
    zero,    // every pixel's alpha bits are 0
    opaque,  // every pixel's alpha bits are all set
    mixed,   // anything else
};

inline constexpr int kAlphaBins = 16;

// Alpha as the headers declare it and as the pixels store it, counted over
// the pixels the file defines in one pass of the decoder.
struct AlphaCensus {
    AlphaDeclared declared = AlphaDeclared::none;
    // The bits of a pixel that hold alpha: the declared mask, or without one
    // the bits no colour mask covers (a 32-bit BI_RGB pixel's fourth byte).
    // 0: the pixels have no room for alpha.
    std::uint32_t mask = 0;
    std::int64_t declared_at = -1;  // the file offset of the declaring mask
    std::int64_t pixels = 0;        // pixels counted
    std::int64_t zero = 0;          // of them, alpha bits all 0
    std::int64_t opaque = 0;        // of them, alpha bits all set
    // Pixels by their alpha as 8 bits (scaled as a mask channel), 16 values a bin.
    std::array<std::int64_t, kAlphaBins> histogram{};
    // The first pixel (its file offset) with a colour channel above its alpha,
    // which premultiplied alpha cannot hold; -1: none.
    std::int64_t first_above_alpha = -1;

    AlphaValues values() const;
    bool premultiplied_consistent() const { return first_above_alpha < 0; }
};

// The declaration alone, from the headers: declared, mask and declared_at.
AlphaCensus alpha_declaration(const BmpLayout& layout);

// "none", "bitfields", "alphabitfields", "rgb-header"; for JSON.
const char* alpha_declared_key(AlphaDeclared declared);
// "none", "zero", "opaque", "mixed"; for JSON.
const char* alpha_values_key(AlphaValues values);

}  // namespace pelscan
