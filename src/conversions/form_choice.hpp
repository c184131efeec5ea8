#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "conversions/bmp_form.hpp"
#include "conversions/picture_census.hpp"
#include "conversions/source_picture.hpp"

namespace pelscan {

// What the user asks of a conversion; what is not given is chosen.
struct FormRequest {
    std::optional<FormHeader> header;
    std::optional<int> bits;
    std::optional<ChannelBits> masks;
    std::optional<FormCompression> compression;
    bool top_down = false;
    std::optional<int> palette_size;
    std::optional<std::int32_t> pels_per_metre;
    bool compatible = false;  // the form the widest set of readers opens
    bool smallest = false;    // with compatible: 1 or 4 bits where they hold the picture
    bool drop_alpha = false;  // write every pixel opaque
    bool reduce = false;      // round channels to the nearest level of narrower masks
};

// Whether `bits` is a bit count pixels come in (1, 2, 4, 8, 16, 24, 32, 64).
bool is_bmp_bit_count(int bits);

// Which rule of the format a form (or a request) breaks.
enum class FormMistake {
    none,
    bits_not_a_bmp_count,   // --bits other than 1, 2, 4, 8, 16, 24, 32, 64
    core_bits,              // the 12-byte header: 1, 4, 8 or 24 bits
    os2_bits,               // the 64-byte header: 1, 4, 8 or 24 bits
    core_compression,       // the 12-byte header stores no compression
    rle_bits,               // RLE: 4 or 8 bits, or 24 with the OS/2 header
    rle24_header,           // 24-bit RLE is OS/2's: in Windows headers compression 4 is JPEG
    huffman_form,           // Huffman 1D: 1 bit and the OS/2 header
    bitfields_form,         // 16 or 32 bits, and an info, V4 or V5 header
    alphabitfields_form,    // 16 or 32 bits, and the 40-byte header
    os2_compression,        // the OS/2 header: none, rle or huffman
    alpha_mask_needs_room,  // an alpha mask after a 40-byte header needs alphabitfields
    masks_need_bits,        // masks: 16 or 32 bits only
    masks_too_wide,         // the masks take more bits than the pixel has
    masks_need_bitfields,   // uncompressed 16/32-bit pixels have fixed masks
    top_down_form,          // top-down: not with core/os2 headers, nor compressed
    palette_size_form,      // table size: 1 to 2^bits entries, indexed forms only
    core_palette_size,      // the 12-byte header's table has 2^bits entries
    compatible_chooses,     // --for compatible takes no form options
    smallest_needs_compatible,
};

// What keeps a picture from a form without loss.
enum class LossKind {
    none,
    colours,         // more colours than the form's table holds
    alpha,           // pixels that are not opaque, and no alpha in the form
    channel_levels,  // a channel's values that its mask cannot hold
    too_large,       // wider or taller than the header can say
    precision,       // 64-bit values that 8-bit sRGB does not give back
};

struct FormLoss {
    LossKind kind = LossKind::none;
    // Colours, pixels not opaque, levels of the channel, pixels on a side,
    // values that do not come back.
    std::int64_t count = 0;
    std::int64_t capacity = 0;     // what the form holds of them
    int bits = 0;                  // the form's bits per pixel, or the channel mask's width
    int channel = 0;               // channel_levels: 0 red, 1 green, 2 blue, 3 alpha
    std::int64_t off_level = 0;    // channel_levels: the values no level reads back as
    bool by_palette_size = false;  // colours: the capacity is --palette-size's
};

// The form chosen, with its colour table, or why none could be.
struct FormChoice {
    FormMistake mistake = FormMistake::none;  // the request breaks a rule: usage error
    BmpForm form;
    FormLoss loss;                       // the picture does not fit the form (kind none: it does)
    std::vector<std::uint32_t> palette;  // indexed forms: RGBA words, palette_size entries
    bool keep_indices = false;  // the source's own indices and table are written as they are
    bool lossless() const { return loss.kind == LossKind::none; }
};

// The first rule `form` breaks.
FormMistake form_mistake(const BmpForm& form);

// The first rule the request breaks before any picture is seen (options that
// do not go together, whatever is chosen for the rest).
FormMistake request_mistake(const FormRequest& request);

// Picks the smallest form the request allows that holds the picture without
// loss (the reductions asked for aside); when none does, the last one tried
// with what it would lose.
FormChoice choose_form(const FormRequest& request, const SourcePicture& source,
                       const PictureCensus& census);

// What writing the picture in `form` would lose.
FormLoss form_loss(const BmpForm& form, const FormRequest& request, const SourcePicture& source,
                   const PictureCensus& census);

}  // namespace pelscan
