/*
 * Turns a conversion request and the census of a picture into one BMP form that holds the picture,
 * or into the reason why none does. request_mistake() first refuses options that no legal form
 * satisfies together. form_mistake() knows the rules of the format alone, while form_loss() sets a
 * form against the picture. choose_form() takes the first legal candidate without loss, so the
 * order in which candidates are listed is the order of preference, and reordering the lists or
 * loops changes which form is written.
 */
#include "conversions/form_choice.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "bitmap/decoding/rgba_word.hpp"
#include "bitmap/format/bmp_rules.hpp"
#include "conversions/channel_levels.hpp"

namespace pelscan {

namespace {

// The 12-byte header has 16-bit fields for width and height, the longer ones signed 32-bit fields:
// a picture 70000 pixels wide is too large for the core header only.
constexpr std::int64_t kCoreLargestSide = 0xFFFF;
constexpr std::int64_t kLargestSide = 0x7FFFFFFF;

// The masks uncompressed 16- and 32-bit pixels are read by.
ChannelBits fixed_masks(int bits) {
    return bits == 16 ? kMasks555 : kMasks888;
}

// 16- and 32-bit pixels, read through masks.
bool masked_bits(int bits) {
    return pixel_form_traits(uncompressed_pixel_form(bits)).masked();
}

bool os2_or_core(FormHeader header) {
    return header == FormHeader::core || header == FormHeader::os2;
}

// Bits are checked before compression, so a core form with 16 bits and bit fields is reported as
// core_bits, not as core_compression.
FormMistake header_mistake(const BmpForm& f) {
    const bool classic_bits = f.bits == 1 || f.bits == 4 || f.bits == 8 || f.bits == 24;
    if (f.header == FormHeader::core) {
        if (!classic_bits) return FormMistake::core_bits;
        if (f.compression != FormCompression::none) return FormMistake::core_compression;
    }
    if (f.header == FormHeader::os2) {
        if (!classic_bits) return FormMistake::os2_bits;
        const bool os2_kind = f.compression == FormCompression::none ||
                              f.compression == FormCompression::rle ||
                              f.compression == FormCompression::huffman;
        if (!os2_kind) return FormMistake::os2_compression;
    }
    return FormMistake::none;
}

FormMistake compression_mistake(const BmpForm& f) {
    const bool direct = masked_bits(f.bits);
    switch (f.compression) {
        case FormCompression::none:
            // candidate_forms() pairs uncompressed pixels with every mask set it lists; this test
            // weeds out pairs such as 16 bits, no compression and kMasks565, which then come up
            // again under bit fields.
            if (direct && !(f.masks == fixed_masks(f.bits)))
                return FormMistake::masks_need_bitfields;
            break;
        case FormCompression::rle: {
            const PixelFormTraits& codes = pixel_form_traits(f.pixel_form());
            if (!codes.run_length()) return FormMistake::rle_bits;
            if (!codes.indexed && f.header != FormHeader::os2) return FormMistake::rle24_header;
            break;
        }
        case FormCompression::huffman:
            if (f.bits != 1 || f.header != FormHeader::os2) return FormMistake::huffman_form;
            break;
        case FormCompression::bitfields:
            if (!direct || os2_or_core(f.header)) return FormMistake::bitfields_form;
            if (f.header == FormHeader::info && f.masks.alpha > 0) {
                return FormMistake::alpha_mask_needs_room;
            }
            break;
        case FormCompression::alphabitfields:
            if (!direct || f.header != FormHeader::info) return FormMistake::alphabitfields_form;
            break;
    }
    return FormMistake::none;
}

// The forms that agree with every option given, best first: fewer bits,
// then uncompressed before bit fields, the 40-byte header before the longer.
std::vector<BmpForm> candidate_forms(const FormRequest& r) {
    // What is not given follows from what is: the bits from the masks or the
    // compression, the OS/2 header from Huffman 1D.
    std::vector<int> bit_counts = {1, 4, 8, 16, 24, 32};
    // 24-bit run-length coding is tried only when the request names 24 bits, which replaces this
    // list below.
    if (r.compression == FormCompression::rle) bit_counts = {4, 8};
    if (r.compression == FormCompression::huffman) bit_counts = {1};
    if (r.compression == FormCompression::bitfields ||
        r.compression == FormCompression::alphabitfields) {
        bit_counts = {16, 32};
    }
    // Masks of 5, 6 and 5 bits add up to 16 and give 16-bit pixels; 8, 8 and 8 add up to 24 and
    // give 32. A bit count in the request still overrides this, so it has to be applied last.
    if (r.masks) bit_counts = {r.masks->total() <= 16 ? 16 : 32};
    if (r.bits) bit_counts = {*r.bits};
    const bool os2_implied = r.compression == FormCompression::huffman;
    constexpr std::array<FormCompression, 5> kCompressions = {
        FormCompression::none, FormCompression::bitfields, FormCompression::alphabitfields,
        FormCompression::rle, FormCompression::huffman};
    constexpr std::array<FormHeader, 5> kHeaders = {
        FormHeader::info, FormHeader::v4, FormHeader::v5, FormHeader::os2, FormHeader::core};
    std::vector<BmpForm> forms;
    for (const int bits : bit_counts) {
        // Bit counts without masks get one empty mask set, so that the mask loop below runs once
        // for them instead of not at all.
        std::vector<ChannelBits> masks = {ChannelBits{}};
        if (bits == 16) masks = {kMasks555, kMasks565, {5, 5, 5, 1}, {4, 4, 4, 4}};
        if (bits == 32) masks = {kMasks888, kMasks8888};
        if (r.masks) masks = {*r.masks};
        for (const FormCompression compression : kCompressions) {
            // Run-length and Huffman coding are passed over unless the request names them, so a
            // smaller compressed file is never picked unasked.
            if (r.compression ? compression != *r.compression
                              : compression == FormCompression::rle ||
                                    compression == FormCompression::huffman) {
                continue;
            }
            for (const ChannelBits& m : masks) {
                for (const FormHeader header : kHeaders) {
                    // Without a header in the request, core and OS/2 headers are passed over, save
                    // OS/2 for Huffman 1D, which form_mistake() accepts with no other header.
                    if (r.header
                            ? header != *r.header
                            : os2_or_core(header) && !(os2_implied && header == FormHeader::os2)) {
                        continue;
                    }
                    BmpForm form;
                    form.header = header;
                    form.bits = bits;
                    form.compression = compression;
                    form.masks = m;
                    form.top_down = r.top_down;
                    form.palette_size = r.palette_size.value_or(0);
                    forms.push_back(form);
                }
            }
        }
    }
    return forms;
}

// The forms --for compatible chooses from, best first.
std::vector<BmpForm> compatible_forms(const FormRequest& r) {
    std::vector<BmpForm> forms;
    const auto add = [&](FormHeader header, int bits, FormCompression compression,
                         ChannelBits masks) {
        BmpForm form;
        form.header = header;
        form.bits = bits;
        form.compression = compression;
        form.masks = masks;
        forms.push_back(form);
    };
    // These go ahead of the 8-bit form because the first form without loss wins. A picture of 3
    // opaque colours gets 4 bits here, and 8 bits without `smallest`.
    if (r.smallest) {
        add(FormHeader::info, 1, FormCompression::none, {});
        add(FormHeader::info, 4, FormCompression::none, {});
    }
    add(FormHeader::info, 8, FormCompression::none, {});
    add(FormHeader::info, 24, FormCompression::none, {});
    add(FormHeader::v4, 32, FormCompression::bitfields, kMasks8888);
    return forms;
}

// Counts distinct channel values, not pixels: a value the mask cannot hold adds 1 whether one
// pixel has it or a thousand.
std::int64_t off_levels(const std::bitset<256>& levels, const ChannelLevels& channel) {
    std::int64_t off = 0;
    for (int v = 0; v < 256; ++v) {
        if (levels[static_cast<std::size_t>(v)] && !channel.exact(static_cast<std::uint8_t>(v))) {
            ++off;
        }
    }
    return off;
}

// Tells only of the first channel that loses something, in the order red, green, blue, alpha.
// Alpha is looked at only if the form stores it.
FormLoss channel_loss(const BmpForm& form, const PictureCensus& census) {
    const std::array<int, 4> widths = {form.masks.red, form.masks.green, form.masks.blue,
                                       form.masks.alpha};
    const int channels = form.has_alpha() ? 4 : 3;
    for (int c = 0; c < channels; ++c) {
        const ChannelLevels levels(widths[static_cast<std::size_t>(c)]);
        const std::bitset<256>& present = census.levels[static_cast<std::size_t>(c)];
        const std::int64_t off = off_levels(present, levels);
        if (off == 0) continue;
        FormLoss loss;
        loss.kind = LossKind::channel_levels;
        loss.channel = c;
        loss.count = static_cast<std::int64_t>(present.count());
        loss.capacity = levels.levels();
        loss.bits = levels.bits();
        loss.off_level = off;
        return loss;
    }
    return {};
}

// Expects an indexed form that picture_loss() found to hold the picture: the colours then fit the
// capacity, and the resize at the end pads the table but never cuts off a colour in use.
std::vector<std::uint32_t> make_palette(const BmpForm& form, const FormRequest& r,
                                        const SourcePicture& source, const PictureCensus& census,
                                        bool& keep_indices) {
    const std::int64_t capacity = std::int64_t{1} << form.bits;
    const bool full = form.header == FormHeader::core || r.compatible;
    const DecodedImage& image = source.image;
    const bool undefined_kept = census.undefined > 0;  // run-length skips, written as skips
    // The census counts no undefined pixels when alpha is dropped. They are then written as opaque
    // black, which the source's table may lack, so the table has to be rebuilt from the census.
    const bool undefined_written = !image.undefined.empty() && !undefined_kept;
    // The source's indices can stay only if every one of them points into its table and the whole
    // table fits, both in the form and in a size the user asked for. A 200-entry table cannot stay
    // in a 4-bit form even if the picture uses 10 colours; the 10 are then renumbered.
    keep_indices = image.indexed() && image.out_of_range_pixels == 0 && !undefined_written &&
                   source.table_entries > 0 && source.table_entries <= capacity &&
                   (form.palette_size == 0 || form.palette_size >= source.table_entries);
    std::vector<std::uint32_t> palette =
        keep_indices
            ? std::vector<std::uint32_t>(
                  image.palette.begin(),
                  image.palette.begin() + static_cast<std::ptrdiff_t>(source.table_entries))
            : census.first_colours;
    // The table has at least one entry, even when the picture has no defined pixel and so no
    // colour. With 5 colours at 8 bits it gets 5 entries, 256 if `full`, or 16 if the user asked
    // for 16; the rest is opaque black.
    std::int64_t size = std::max<std::int64_t>(static_cast<std::int64_t>(palette.size()), 1);
    if (full) size = capacity;
    if (form.palette_size > 0) size = form.palette_size;
    palette.resize(static_cast<std::size_t>(size), rgba_word(0, 0, 0, 255));
    return palette;
}

}  // namespace

bool is_bmp_bit_count(int bits) {
    return uncompressed_pixel_form(bits) != PixelForm::none;
}

// The order of the checks decides which mistake is told when a form breaks several rules. The bit
// count comes first because the checks after it look up traits by that count.
FormMistake form_mistake(const BmpForm& f) {
    if (!is_bmp_bit_count(f.bits)) return FormMistake::bits_not_a_bmp_count;
    if (const FormMistake m = header_mistake(f); m != FormMistake::none) return m;
    const bool direct = masked_bits(f.bits);
    if (!direct && !(f.masks == ChannelBits{})) return FormMistake::masks_need_bits;
    if (direct && f.masks.total() > f.bits) return FormMistake::masks_too_wide;
    if (const FormMistake m = compression_mistake(f); m != FormMistake::none) return m;
    const bool coded =
        f.compression == FormCompression::rle || f.compression == FormCompression::huffman;
    if (f.top_down && (os2_or_core(f.header) || coded)) return FormMistake::top_down_form;
    if (f.palette_size != 0) {
        // indexed() is tested before the shifts, so 1 << bits is worked out for the small bit
        // counts of indexed forms and not for 64.
        if (!f.indexed() || f.palette_size < 1 || f.palette_size > (1 << f.bits)) {
            return FormMistake::palette_size_form;
        }
        if (f.header == FormHeader::core && f.palette_size != (1 << f.bits)) {
            return FormMistake::core_palette_size;
        }
    }
    return FormMistake::none;
}

// A request is legal as soon as one candidate is. Otherwise the mistake of the first candidate is
// told: 8 bits with bit fields yields only 8-bit candidates, and the answer is bitfields_form.
FormMistake request_mistake(const FormRequest& r) {
    if (r.compatible && (r.header || r.bits || r.masks || r.compression || r.palette_size)) {
        return FormMistake::compatible_chooses;
    }
    if (r.smallest && !r.compatible) return FormMistake::smallest_needs_compatible;
    if (r.bits && !is_bmp_bit_count(*r.bits)) return FormMistake::bits_not_a_bmp_count;
    if (r.masks && r.bits && !masked_bits(*r.bits)) return FormMistake::masks_need_bits;
    // The compatible forms are a fixed list that takes no form options, so there are no candidates
    // to test.
    if (r.compatible) return FormMistake::none;
    const std::vector<BmpForm> forms = candidate_forms(r);
    FormMistake first = FormMistake::none;
    for (const BmpForm& form : forms) {
        const FormMistake m = form_mistake(form);
        if (m == FormMistake::none) return m;
        if (first == FormMistake::none) first = m;
    }
    return first;
}

namespace {

FormLoss picture_loss(const BmpForm& form, const FormRequest& request, const SourcePicture& source,
                      const PictureCensus& census) {
    const DecodedImage& image = source.image;
    const std::int64_t largest = form.header == FormHeader::core ? kCoreLargestSide : kLargestSide;
    if (image.width > largest || image.height > largest) {
        return {LossKind::too_large, std::max(image.width, image.height), largest, form.bits};
    }
    const bool skips_kept = form.compression == FormCompression::rle;
    // Translucent and undefined pixels never overlap in the census, so they can be added.
    // Run-length forms leave undefined pixels out as skips and need no alpha for them; a census
    // taken with drop_alpha has neither kind.
    const std::int64_t not_opaque = census.translucent + (skips_kept ? 0 : census.undefined);
    if (!form.has_alpha() && not_opaque > 0) {
        return {LossKind::alpha, not_opaque, 0, form.bits};
    }
    if (form.indexed()) {
        // A table size the user asked for lowers the limit: 20 colours fit 8 bits, but not 8 bits
        // with 16 entries. by_palette_size records which limit was hit.
        const std::int64_t capacity = form.palette_size > 0 ? form.palette_size : 1 << form.bits;
        if (census.colours > capacity) {
            FormLoss loss{LossKind::colours, census.colours, capacity, form.bits};
            loss.by_palette_size = form.palette_size > 0;
            return loss;
        }
        return {};
    }
    // With `reduce` the user accepts rounding to the mask's levels, so it is no loss here.
    if (!form.masked() || request.reduce) return {};
    return channel_loss(form, census);
}

}  // namespace

// Precision is looked at last, so a precision loss means that the form holds the 8-bit picture in
// full. choose_form() relies on this to rank the forms that fail.
FormLoss form_loss(const BmpForm& form, const FormRequest& request, const SourcePicture& source,
                   const PictureCensus& census) {
    if (FormLoss loss = picture_loss(form, request, source, census); loss.kind != LossKind::none) {
        return loss;
    }
    // Every form is written from the 8-bit picture, 64-bit forms too.
    if (source.precision.exact() || request.reduce) return {};
    return {LossKind::precision, source.precision.values, 0, form.bits};
}

FormChoice choose_form(const FormRequest& request, const SourcePicture& source,
                       const PictureCensus& census) {
    FormChoice choice;
    // Past this check at least one candidate of an ordinary request is legal, so the list below is
    // not empty once the illegal ones are erased.
    choice.mistake = request_mistake(request);
    if (choice.mistake != FormMistake::none) return choice;
    std::vector<BmpForm> forms =
        request.compatible ? compatible_forms(request) : candidate_forms(request);
    std::erase_if(forms, [](const BmpForm& f) { return form_mistake(f) != FormMistake::none; });
    // When no form holds the picture, the loss told is that of the first form
    // that would hold it but for the precision of its 64-bit values, else of
    // the first form with the most bits: the one that comes nearest.
    const auto nearer = [](const FormChoice& a, const FormChoice& b) {
        // Both comparisons are strict, so of equals the first one tried stays. If forms of 8, 24
        // and 32 bits all lose alpha or colours, the first 32-bit one is told; a 16-bit form that
        // loses precision alone beats them all.
        const bool a_precision = a.loss.kind == LossKind::precision;
        const bool b_precision = b.loss.kind == LossKind::precision;
        if (a_precision != b_precision) return a_precision;
        return !a_precision && a.form.bits > b.form.bits;
    };
    std::optional<FormChoice> nearest;
    for (const BmpForm& form : forms) {
        choice.form = form;
        choice.loss = form_loss(form, request, source, census);
        if (choice.lossless()) break;
        if (!nearest || nearer(choice, *nearest)) nearest = choice;
    }
    // After the loop `choice` holds the last form tried, which need not be the nearest one.
    if (!choice.lossless() && nearest) choice = *nearest;
    BmpForm& form = choice.form;
    // The source's resolution, where it is one a header can sensibly give.
    const auto sane = [](std::int32_t v) { return v >= 0 && v <= kMaxPelsPerMeter ? v : 0; };
    form.x_pels_per_metre =
        request.pels_per_metre.value_or(sane(source.resolution.x_pels_per_metre));
    form.y_pels_per_metre =
        request.pels_per_metre.value_or(sane(source.resolution.y_pels_per_metre));
    if (form.masked() && form.compression == FormCompression::none) {
        form.masks = fixed_masks(form.bits);
    }
    // Only a form without loss gets a table, since otherwise the colours might not fit it. The
    // size asked for, or 0 for none, gives way to the real number of entries.
    if (form.indexed() && choice.lossless()) {
        choice.palette = make_palette(form, request, source, census, choice.keep_indices);
        form.palette_size = static_cast<int>(choice.palette.size());
    }
    return choice;
}

}  // namespace pelscan
