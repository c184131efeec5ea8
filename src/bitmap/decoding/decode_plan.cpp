#include "bitmap/decoding/decode_plan.hpp"

#include <algorithm>

#include "bitmap/decoding/embedded_stream.hpp"
#include "bitmap/decoding/rgba_word.hpp"
#include "bitmap/format/bmp_rules.hpp"
#include "bitmap/format/os2_bitmap_array.hpp"
#include "bitmap/format/rle_codes.hpp"

namespace pelscan {

namespace {

using bmp::Compression;

// A picture decoded from a file of N pixel bytes may hold at most twice as
// many stored bytes as are there plus this much: a file cut short still
// shows, a small file with a huge header does not make a huge picture.
constexpr std::int64_t kUncompressedSlackBytes = std::int64_t{64} * 1024;
// A run-length code pair makes at most 255 pixels; a picture may hold this
// many more than its codes could make (a small picture ended early still shows).
constexpr std::int64_t kRleSlackPixels = std::int64_t{16} * 1024;
constexpr std::int64_t kPixelsPerRlePair = 255;
// The most pixels a Huffman 1D code makes: 2560 from 12 bits.
constexpr std::int64_t kHuffmanPixelsPerByte = std::int64_t{2560} * 8 / 12 + 1;

void fill_palette(ByteSource& source, const BmpLayout& layout, DecodePlan& plan) {
    const std::int64_t usable = std::int64_t{1} << plan.bits;
    // read_bmp_layout counts only entries inside the file; a file that
    // shrank since leaves fewer.
    const std::span<const std::uint8_t> table = source.read(
        layout.table_offset, std::min(layout.table_entries, usable) * layout.entry_size);
    plan.entries = static_cast<std::int64_t>(table.size()) / layout.entry_size;
    plan.all_indices_in_table = plan.entries == usable;
    const std::uint32_t black = rgba_word(0, 0, 0, 255);
    plan.palette.fill(black);
    for (std::int64_t i = 0; i < plan.entries; ++i) {
        const auto at = static_cast<std::size_t>(i * layout.entry_size);
        plan.palette[static_cast<std::size_t>(i)] =
            rgba_word(table[at + 2], table[at + 1], table[at], 255);
    }
}

// Why the headers alone leave no picture, or nothing when they do not.
std::optional<DecodeOutcome> header_refusal(const BmpLayout& layout) {
    if (layout.kind == HeaderKind::unknown) {
        return layout.header_size == 0 && !layout.file_header_complete
                   ? DecodeOutcome::no_headers
                   : DecodeOutcome::unknown_header_size;
    }
    if (!layout.header_complete) return DecodeOutcome::header_cut_short;
    return std::nullopt;
}

// Notes where an embedded JPEG or PNG stream lies; false for other files.
bool note_embedded(const BmpLayout& layout, std::int64_t file_size, DecodeReport& report) {
    // In OS/2 2.x headers 4 is RLE24.
    const bool jpeg = layout.compression_is(Compression::jpeg) && !layout.is_os2_rle24();
    if (!jpeg && !layout.compression_is(Compression::png)) return false;
    report.embedded = jpeg ? EmbeddedKind::jpeg : EmbeddedKind::png;
    report.embedded_offset = std::min(layout.pixel_offset, file_size);
    const std::int64_t there = file_size - report.embedded_offset;
    // biSizeImage gives the stream's length when it fits in the file.
    report.embedded_length = layout.size_image != 0 && layout.size_image <= there
                                 ? std::int64_t{layout.size_image}
                                 : there;
    report.width = std::max<std::int64_t>(layout.width, 0);
    report.height = layout.rows;
    return true;
}

// How the pixels of a file of these headers become colours, or why they cannot.
// Past OS/2's own two codes, codes mean what they mean to Windows.
DecodeOutcome choose_form(const BmpLayout& layout, std::int64_t file_size, PixelForm& form) {
    const PixelForm named = pixel_form_named(layout);
    const PixelFormTraits& traits = pixel_form_traits(named);
    if (layout.is_os2_huffman()) {
        if (named == PixelForm::none) return DecodeOutcome::bit_count_mismatch;
    } else if (layout.compression_is(Compression::rgb)) {
        if (named == PixelForm::none) return DecodeOutcome::bit_count_not_decoded;
    } else if (run_length_form(layout) != PixelForm::none ||
               layout.compression_is(Compression::bitfields) ||
               layout.compression_is(Compression::alpha_bitfields)) {
        if (named == PixelForm::none) return DecodeOutcome::bit_count_mismatch;
        if (traits.masked() && layout.mask_source == MaskSource::after_header &&
            layout.masks_offset + layout.masks_size > file_size) {
            return DecodeOutcome::masks_cut_short;
        }
    } else {
        return DecodeOutcome::compression_not_decoded;
    }
    if (traits.masked() && layout.mask_source == MaskSource::none) {
        return DecodeOutcome::masks_missing;
    }
    form = named;
    return DecodeOutcome::decoded;
}

// Whether the file can justify a picture this large, checked before anything is allocated.
bool fits_in_file(const DecodePlan& plan, const BmpLayout& layout, std::int64_t file_size) {
    const std::int64_t pixel_bytes =
        std::clamp<std::int64_t>(file_size - layout.pixel_offset, 0, file_size);
    if (plan.form == PixelForm::huffman1d) {
        return plan.width * plan.rows <= kHuffmanPixelsPerByte * pixel_bytes + kRleSlackPixels;
    }
    if (plan.traits().run_length()) {
        // width < 2^31 and rows <= 2^31: the product stays below 2^62.
        const std::int64_t code = rle::run_length(plan.traits().code_unit);
        return plan.width * plan.rows <= kPixelsPerRlePair * (pixel_bytes / code) + kRleSlackPixels;
    }
    // uncompressed_pixel_bytes saturates rather than overflows.
    return layout.uncompressed_pixel_bytes <= 2 * pixel_bytes + kUncompressedSlackBytes;
}

// The outcome of the headers alone: decoded when a plan can be made.
DecodeOutcome headers_outcome(const BmpLayout& layout, std::int64_t file_size, DecodeReport& report,
                              PixelForm& form) {
    if (const std::optional<DecodeOutcome> refusal = header_refusal(layout)) return *refusal;
    if (note_embedded(layout, file_size, report)) return DecodeOutcome::embedded_stream;
    if (layout.width <= 0 || layout.rows == 0) return DecodeOutcome::no_pixels;
    return choose_form(layout, file_size, form);
}

// The plan for an embedded stream: its own size, top row first, checked
// against the stream's length before anything is allocated.
std::optional<DecodePlan> plan_embedded(ByteSource& source, DecodeReport& report) {
    const std::optional<EmbeddedSize> size = embedded_size(
        embedded_format(report), source.read(report.embedded_offset, report.embedded_length));
    if (!size) return std::nullopt;
    report.embedded_width = size->width;
    report.embedded_height = size->height;
    // Both sides are below 2^31: the product stays below 2^62.
    if (size->width * size->height >
        kMostEmbeddedPixelsPerByte * report.embedded_length + kRleSlackPixels) {
        report.outcome = DecodeOutcome::embedded_too_large;
        return std::nullopt;
    }
    report.outcome = DecodeOutcome::decoded;
    DecodePlan plan;
    plan.form = PixelForm::embedded;
    plan.width = size->width;
    plan.rows = size->height;
    plan.top_down = true;
    return plan;
}

// The plan for the file, or nothing with the report's outcome saying why.
std::optional<DecodePlan> plan_decoding(ByteSource& source, DecodeReport& report) {
    const BmpLayout& layout = report.layout;
    const std::int64_t file_size = source.size();
    DecodePlan plan;
    report.outcome = headers_outcome(layout, file_size, report, plan.form);
    if (report.outcome == DecodeOutcome::embedded_stream) return plan_embedded(source, report);
    if (report.outcome != DecodeOutcome::decoded) return std::nullopt;
    plan.width = layout.width;
    plan.rows = layout.rows;
    plan.top_down = layout.top_down;
    plan.bits = layout.bit_count;
    plan.pixel_offset = layout.pixel_offset;
    plan.stride = layout.stride;
    if (!fits_in_file(plan, layout, file_size)) {
        report.outcome = DecodeOutcome::larger_than_file;
        return std::nullopt;
    }
    if (plan.indexed()) fill_palette(source, layout, plan);
    if (plan.traits().masked()) {
        plan.masks = channel_masks(layout, plan.width * plan.rows);
        report.has_alpha = plan.masks.alpha.present();
    }
    // 64-bit pixels carry their own alpha, straight.
    if (plan.traits().channels == ChannelLayout::bgra16_linear) report.has_alpha = true;
    return plan;
}

// Where the headers of the picture lie: 0, or in an OS/2 bitmap array those
// of the element asked for; nothing (and the outcome set) when there is none.
std::optional<std::int64_t> choose_base(ByteSource& source, std::int64_t element,
                                        DecodeReport& report) {
    if (!starts_os2_bitmap_array(source.read(0, 2))) {
        // Any other file holds one picture, element 0.
        if (element == kFirstBitmap || element == 0) return 0;
        report.array_element = element;
        report.outcome = DecodeOutcome::no_such_array_element;
        return std::nullopt;
    }
    const Os2BitmapArray array = read_os2_bitmap_array(source);
    const std::int64_t chosen = element == kFirstBitmap ? array.first_bitmap() : element;
    report.array_elements = static_cast<std::int64_t>(array.elements.size());
    report.array_element = chosen;
    if (chosen < 0 || chosen >= report.array_elements) {
        report.outcome = DecodeOutcome::no_such_array_element;
        return std::nullopt;
    }
    const ArrayElement& chosen_element = array.elements[static_cast<std::size_t>(chosen)];
    if (chosen_element.kind != ArrayElementKind::bitmap) {
        report.outcome = DecodeOutcome::array_element_not_bitmap;
        return std::nullopt;
    }
    return chosen_element.image_offset;
}

}  // namespace

std::optional<DecodePlan> plan_decode(ByteSource& source, DecodeReport& report,
                                      std::int64_t element) {
    const std::optional<std::int64_t> base = choose_base(source, element, report);
    if (!base) {
        report.layout = read_bmp_layout(source.read(0, kLayoutHeadSize), source.size());
        return std::nullopt;
    }
    report.layout = read_bmp_layout(source.read(*base, kLayoutHeadSize), source.size(), *base);
    std::optional<DecodePlan> plan = plan_decoding(source, report);
    if (plan) {
        report.decoded = true;
        report.form = plan->form;
        report.width = plan->width;
        report.height = plan->rows;
    }
    return plan;
}

EmbeddedFormat embedded_format(const DecodeReport& report) {
    return report.embedded == EmbeddedKind::jpeg ? EmbeddedFormat::jpeg : EmbeddedFormat::png;
}

}  // namespace pelscan
