/*
 * Works out from the headers which bits of a pixel hold alpha, and reduces finished pixel counts
 * to one verdict. alpha_declaration sets the mask and its origin but leaves the counts at zero;
 * AlphaCounter starts from that result and adds pixels, after which values() has something to
 * judge.
 */
#include "bitmap/decoding/alpha_census.hpp"

#include "bitmap/format/bmp_format.hpp"

namespace pelscan {

AlphaValues AlphaCensus::values() const {
    // Must come first: with no pixels counted, zero and opaque both equal pixels, so an empty
    // picture would pass as zero.
    if (mask == 0 || pixels == 0) return AlphaValues::none;
    if (zero == pixels) return AlphaValues::zero;
    if (opaque == pixels) return AlphaValues::opaque;
    return AlphaValues::mixed;
}

AlphaCensus alpha_declaration(const BmpLayout& layout) {
    AlphaCensus census;
    const int bits = layout.bit_count;
    if ((bits != 16 && bits != 32) || layout.mask_source == MaskSource::none) return census;
    const std::uint32_t every_bit = bits == 16 ? 0xFFFF : 0xFFFFFFFF;
    const std::int64_t header_mask_at =
        bmp::kFileHeaderSize + bmp::info_header::bV4AlphaMask.offset;
    if (layout.alpha_mask != 0) {
        const bool after = layout.mask_source == MaskSource::after_header;
        census.declared = layout.compression_is(bmp::Compression::alpha_bitfields)
                              ? AlphaDeclared::alpha_bitfields
                              : AlphaDeclared::bitfields;
        // A 16-bit pixel cannot set higher mask bits, and keeping them would stop any pixel from
        // counting as opaque.
        census.mask = layout.alpha_mask & every_bit;
        census.declared_at = after ? layout.masks_offset + 3 * bmp::kMaskSize : header_mask_at;
        return census;
    }
    if (layout.mask_source == MaskSource::defaults && layout.header_alpha_mask != 0) {
        census.declared = AlphaDeclared::rgb_header;
        census.mask = layout.header_alpha_mask & every_bit;
        census.declared_at = header_mask_at;
        return census;
    }
    // Undeclared alpha takes the leftover bits: 5-5-5 masks in 16 bits leave 0x8000, 5-6-5 masks
    // leave 0 and nothing is counted.
    census.mask = every_bit & ~(layout.red_mask | layout.green_mask | layout.blue_mask);
    return census;
}

const char* alpha_declared_key(AlphaDeclared declared) {
    switch (declared) {
        case AlphaDeclared::bitfields:
            return "bitfields";
        case AlphaDeclared::alpha_bitfields:
            return "alphabitfields";
        case AlphaDeclared::rgb_header:
            return "rgb-header";
        case AlphaDeclared::none:
            break;
    }
    return "none";
}

const char* alpha_values_key(AlphaValues values) {
    switch (values) {
        case AlphaValues::zero:
            return "zero";
        case AlphaValues::opaque:
            return "opaque";
        case AlphaValues::mixed:
            return "mixed";
        case AlphaValues::none:
            break;
    }
    return "none";
}

}  // namespace pelscan
