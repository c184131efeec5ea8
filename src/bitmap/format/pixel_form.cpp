/*
 * Maps a header's kind, compression and bit count to a PixelForm, and a PixelForm to its traits
 * and name. pixel_form_named makes the choice, with help from run_length_form and
 * uncompressed_form_of, and a combination it does not accept comes out as none. The traits and
 * names sit in two tables indexed by the enum's value, so a new form needs an entry at the same
 * position in both. The static_asserts check the traits table at compile time.
 */
#include "bitmap/format/pixel_form.hpp"

#include <array>

#include "bitmap/format/bmp_rules.hpp"

namespace pelscan {

namespace {

using bmp::Compression;
using C = PixelCoding;
using L = ChannelLayout;

// Every form, in the order of PixelForm.
constexpr std::array<PixelFormTraits, 11> kForms = {{
    {PixelForm::none, false, C::none, 0, 0, L::none},
    {PixelForm::indexed, true, C::plain, 0, 0, L::palette_index},  // bits from the header
    {PixelForm::bgr24, false, C::plain, 24, 0, L::bgr8},
    {PixelForm::masked16, false, C::plain, 16, 0, L::bit_masks},
    {PixelForm::masked32, false, C::plain, 32, 0, L::bit_masks},
    {PixelForm::rle8, true, C::run_length, 8, 1, L::palette_index},
    {PixelForm::rle4, true, C::run_length, 4, 1, L::palette_index},
    {PixelForm::embedded, false, C::embedded, 0, 0, L::stream},
    {PixelForm::huffman1d, true, C::huffman, 1, 0, L::palette_index},
    {PixelForm::rle24, false, C::run_length, 24, 3, L::bgr8},
    {PixelForm::rgba64, false, C::plain, 64, 0, L::bgra16_linear},
}};

// Indexed by PixelForm like kForms, but no assertion checks the order here, so it must be kept in
// step by hand.
constexpr std::array<std::string_view, 11> kNames = {
    "none", "indexed",  "bgr24",     "masked16", "masked32", "rle8",
    "rle4", "embedded", "huffman1d", "rle24",    "rgba64",
};

constexpr bool forms_in_order() {
    for (std::size_t i = 0; i < kForms.size(); ++i) {
        if (static_cast<std::size_t>(kForms[i].form) != i) return false;
    }
    return true;
}
// pixel_form_traits indexes the table directly; a row out of place would give one form another's
// traits.
static_assert(forms_in_order());

// The run-length reader takes the bytes of a run's value from the pixel width.
constexpr bool code_units_follow_pixel_bits() {
    // Rounds the width up to whole bytes: 4 bits give (4 + 7) / 8 = 1 and 24 bits give 31 / 8 = 3.
    for (const PixelFormTraits& f : kForms) {
        if (f.coding == PixelCoding::run_length && f.code_unit != (f.pixel_bits + 7) / 8) {
            return false;
        }
    }
    return true;
}
static_assert(code_units_follow_pixel_bits());

PixelForm uncompressed_form_of(int bits) {
    switch (bits) {
        case 1:
        case 2:
        case 4:
        case 8:
            return PixelForm::indexed;
        case 16:
            return PixelForm::masked16;
        case 24:
            return PixelForm::bgr24;
        case 32:
            return PixelForm::masked32;
        case 64:
            return PixelForm::rgba64;
        default:
            return PixelForm::none;
    }
}

}  // namespace

// A value outside the enum gets the traits of none, so the returned reference is valid for any
// input and lives as long as the program.
const PixelFormTraits& pixel_form_traits(PixelForm form) {
    const auto i = static_cast<std::size_t>(form);
    return i < kForms.size() ? kForms[i] : kForms[0];
}

std::string_view pixel_form_name(PixelForm form) {
    const auto i = static_cast<std::size_t>(form);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

PixelForm uncompressed_pixel_form(int bits) {
    return uncompressed_form_of(bits);
}

// Leaves the bit count unchecked; pixel_form_named compares it with the form's own width.
PixelForm run_length_form(const BmpLayout& layout) {
    if (layout.is_os2_rle24()) return PixelForm::rle24;
    if (layout.compression_is(Compression::rle8)) return PixelForm::rle8;
    if (layout.compression_is(Compression::rle4)) return PixelForm::rle4;
    return PixelForm::none;
}

// The order of tests matters. OS/2 headers use for Huffman 1D and RLE24 the compression numbers
// that Windows headers use for bit fields and JPEG, so the OS/2 cases are settled before those.
PixelForm pixel_form_named(const BmpLayout& layout) {
    const int bits = layout.bit_count;
    if (layout.is_os2_huffman()) return bits == 1 ? PixelForm::huffman1d : PixelForm::none;
    // Core headers have no compression field, so their kind alone marks the pixels as
    // uncompressed.
    if (layout.kind == HeaderKind::core || layout.compression_is(Compression::rgb)) {
        // 64-bit pixels are Windows' own; OS/2 headers know none.
        const bool windows = layout.kind != HeaderKind::core && layout.kind != HeaderKind::os2;
        return bits == 64 && !windows ? PixelForm::none : uncompressed_form_of(bits);
    }
    if (const PixelForm codes = run_length_form(layout); codes != PixelForm::none) {
        // RLE8 with a bit count of 4 gives none, since the codes' width and the header must agree.
        return bits == pixel_form_traits(codes).pixel_bits ? codes : PixelForm::none;
    }
    if (layout.compression_is(Compression::bitfields) ||
        layout.compression_is(Compression::alpha_bitfields)) {
        if (bits == 16) return PixelForm::masked16;
        return bits == 32 ? PixelForm::masked32 : PixelForm::none;
    }
    // The bit count plays no part here, because the embedded stream describes its own pixels.
    if (layout.compression_is(Compression::jpeg) || layout.compression_is(Compression::png)) {
        return PixelForm::embedded;
    }
    return PixelForm::none;
}

}  // namespace pelscan
