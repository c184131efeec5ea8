#pragma once

#include <cstdint>
#include <string_view>

#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

// How the stored pixels become colours: each form's traits stand in one
// table (pixel_form_traits), and every part of the program asks them rather
// than naming forms.
enum class PixelForm {
    none,
    indexed,    // 1, 2, 4 or 8 bits of palette index in plain rows
    bgr24,      // blue, green, red bytes in plain rows
    masked16,   // 16 bits read through bit masks
    masked32,   // 32 bits read through bit masks
    rle8,       // run-length codes of 8-bit indices
    rle4,       // run-length codes of 4-bit indices
    embedded,   // a PNG or JPEG stream decoded to RGBA, its own size and row order
    huffman1d,  // OS/2 Huffman 1D runs of 1-bit indices
    rle24,      // OS/2 run-length codes of blue, green, red triples
    rgba64,     // four 16-bit channels, blue, green, red, alpha, linear light in s2.13
};

// How the pixels are stored.
enum class PixelCoding {
    none,
    plain,       // rows of pixels, each row padded to 4 bytes
    run_length,  // RLE4, RLE8 and RLE24 codes
    huffman,     // OS/2 Huffman 1D codes
    embedded,    // a stream of another format
};

// What one pixel's value holds.
enum class ChannelLayout {
    none,
    palette_index,  // an index into the colour table
    bgr8,           // blue, green, red bytes
    bit_masks,      // channels where the bit masks say
    bgra16_linear,  // blue, green, red, alpha as little-endian s2.13, colours in linear light
    stream,         // whatever the embedded stream holds
};

struct PixelFormTraits {
    PixelForm form = PixelForm::none;
    bool indexed = false;  // pixels are palette indices
    PixelCoding coding = PixelCoding::none;
    // Bits that hold one pixel: a plain pixel's, or a pixel's inside a
    // run-length literal; 0 where no fixed number of bits makes a pixel.
    int pixel_bits = 0;
    // Bytes of the value one run-length code repeats (two 4-bit pixels share
    // a byte); 0 for other codings.
    int code_unit = 0;
    ChannelLayout channels = ChannelLayout::none;

    bool plain() const { return coding == PixelCoding::plain; }
    bool run_length() const { return coding == PixelCoding::run_length; }
    // Made by codes: each pixel keeps the code it came from.
    bool coded() const {
        return coding == PixelCoding::run_length || coding == PixelCoding::huffman;
    }
    bool embedded() const { return coding == PixelCoding::embedded; }
    // Direct colour read through bit masks.
    bool masked() const { return channels == ChannelLayout::bit_masks; }
    // Bytes a pixel's value takes in the file (a byte for packed pixels).
    int pixel_bytes() const { return pixel_bits >= 8 ? pixel_bits / 8 : 1; }
};

const PixelFormTraits& pixel_form_traits(PixelForm form);

// A short stable English name ("indexed", "rle24", "rgba64").
std::string_view pixel_form_name(PixelForm form);

// The form the headers name, from the header kind, compression and bit
// count alone: none where they name no form this program reads. Whether the
// file can be decoded that way (masks present, sizes sound) is the decoder's
// question.
PixelForm pixel_form_named(const BmpLayout& layout);

// The run-length codes the compression names (RLE8, RLE4, OS/2 RLE24),
// whatever the bit count: none for other compressions.
PixelForm run_length_form(const BmpLayout& layout);

// The form of uncompressed pixels of `bits` bits: none for a count no plain
// rows come in.
PixelForm uncompressed_pixel_form(int bits);

inline const PixelFormTraits& pixel_form_traits(const BmpLayout& layout) {
    return pixel_form_traits(pixel_form_named(layout));
}

}  // namespace pelscan
