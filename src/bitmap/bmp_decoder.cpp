#include "bitmap/bmp_decoder.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "bitmap/bgr_rows.hpp"
#include "bitmap/bmp_rules.hpp"
#include "bitmap/embedded_stream.hpp"
#include "bitmap/huffman_walk.hpp"
#include "bitmap/large_array.hpp"
#include "bitmap/mask_channel.hpp"
#include "bitmap/rle_walk.hpp"

namespace pelscan {

namespace {

using bmp::Compression;

// A picture decoded from a file of N pixel bytes may hold at most twice as
// many stored bytes as are there plus this much: a file cut short still
// shows, a small file with a huge header does not make a huge picture.
constexpr std::int64_t kUncompressedSlackBytes = 64 * 1024;
// A run-length code pair makes at most 255 pixels; a picture may hold this
// many more than its codes could make (a small picture ended early still shows).
constexpr std::int64_t kRleSlackPixels = 16 * 1024;
constexpr std::int64_t kPixelsPerRlePair = 255;
// Deflate packs at most about 1032 bytes into one, and a 1-bit PNG holds 8
// pixels a byte: an embedded stream may claim at most this many pixels a
// byte (plus the run-length slack) before it is taken for a lie.
constexpr std::int64_t kEmbeddedPixelsPerByte = 8 * 1032;
// The most pixels a Huffman 1D code makes: 2560 from 12 bits.
constexpr std::int64_t kHuffmanPixelsPerByte = 2560 * 8 / 12 + 1;

// An RGBA colour as one word whose bytes in memory are red, green, blue, alpha.
std::uint32_t rgba_word(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

constexpr std::uint32_t kUndefinedWord = 0;  // transparent black, whatever the byte order

// Everything decided from the headers before a pixel is read.
struct Plan {
    PixelForm form = PixelForm::indexed;
    std::int64_t width = 0;
    std::int64_t rows = 0;
    bool top_down = false;
    int bits = 0;
    std::int64_t pixel_offset = 0;
    std::int64_t stride = 0;  // uncompressed rows
    // Indexed pictures: colours of every index the bit count allows; indices
    // at or past `entries` lie past the colour table and are black.
    std::array<std::uint32_t, 256> palette{};
    std::int64_t entries = 0;
    bool all_indices_in_table = true;
    // Masked pictures.
    MaskChannel red, green, blue, alpha;
    std::uint32_t mask_union = 0;
    bool plain_32 = false;  // 8-bit red, green, blue (and alpha) masks in their usual places
    bool unused_fourth_byte = false;        // uncompressed 32 bits: the fourth byte is no mask's
    std::vector<std::uint32_t> colours_16;  // every 16-bit value's colour

    bool indexed() const {
        return form == PixelForm::indexed || form == PixelForm::rle8 || form == PixelForm::rle4 ||
               form == PixelForm::huffman1d;
    }
    bool rle() const { return form == PixelForm::rle8 || form == PixelForm::rle4; }
    // Pictures made by codes, whose pixels keep the code they came from.
    bool coded() const { return rle() || form == PixelForm::huffman1d; }
    std::int64_t picture_row(std::int64_t stored_row) const {
        return top_down ? stored_row : rows - 1 - stored_row;
    }
};

void fill_palette(ByteSource& source, const BmpLayout& layout, Plan& plan) {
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

void set_masks(const BmpLayout& layout, Plan& plan) {
    plan.red = MaskChannel(layout.red_mask);
    plan.green = MaskChannel(layout.green_mask);
    plan.blue = MaskChannel(layout.blue_mask);
    plan.alpha = MaskChannel(layout.alpha_mask);
    plan.mask_union = layout.red_mask | layout.green_mask | layout.blue_mask | layout.alpha_mask;
    plan.unused_fourth_byte = plan.bits == 32 && layout.mask_source == MaskSource::defaults;
    const MaskSet colour{layout.red_mask, layout.green_mask, layout.blue_mask, 0};
    plan.plain_32 = plan.bits == 32 && colour == kDefaultMasks32 &&
                    (layout.alpha_mask == 0 || layout.alpha_mask == 0xFF000000);
    // A table of every 16-bit value's colour pays off only for larger pictures.
    constexpr std::int64_t kPixelsWorthATable = 0x10000;
    if (plan.bits == 16 && plan.width * plan.rows >= kPixelsWorthATable) {
        plan.colours_16.resize(0x10000);
        for (std::uint32_t v = 0; v < 0x10000; ++v) {
            plan.colours_16[v] =
                rgba_word(plan.red.value(v), plan.green.value(v), plan.blue.value(v),
                          plan.alpha.present() ? plan.alpha.value(v) : 255);
        }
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
    if (layout.is_os2_rle24()) return DecodeOutcome::compression_not_decoded;
    return std::nullopt;
}

// Notes where an embedded JPEG or PNG stream lies; false for other files.
bool note_embedded(const BmpLayout& layout, std::int64_t file_size, DecodeReport& report) {
    const bool jpeg = layout.compression_is(Compression::jpeg);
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

PixelForm uncompressed_form(int bits) {
    switch (bits) {
        case 16:
            return PixelForm::masked16;
        case 24:
            return PixelForm::bgr24;
        case 32:
            return PixelForm::masked32;
        default:
            return PixelForm::indexed;
    }
}

// How the pixels of a file of these headers become colours, or why they cannot.
// Past OS/2's own two codes (refused before) codes mean what they mean to Windows.
DecodeOutcome choose_form(const BmpLayout& layout, std::int64_t file_size, PixelForm& form) {
    const int bits = layout.bit_count;
    const CompressionRule* rule = compression_rule(layout.compression, HeaderKind::info);
    const bool rle = layout.is_rle();
    const bool masked = layout.compression_is(Compression::bitfields) ||
                        layout.compression_is(Compression::alpha_bitfields);
    if (layout.is_os2_huffman()) {
        if (bits != 1) return DecodeOutcome::bit_count_mismatch;
        form = PixelForm::huffman1d;
    } else if (layout.compression_is(Compression::rgb)) {
        if (!allows(rule->bits, bits)) return DecodeOutcome::bit_count_not_decoded;
        form = uncompressed_form(bits);
    } else if (rle || masked) {
        if (!allows(rule->bits, bits)) return DecodeOutcome::bit_count_mismatch;
        if (masked && layout.mask_source == MaskSource::after_header &&
            layout.masks_offset + layout.masks_size > file_size) {
            return DecodeOutcome::masks_cut_short;
        }
        if (rle) {
            form = layout.compression_is(Compression::rle8) ? PixelForm::rle8 : PixelForm::rle4;
        } else {
            form = bits == 16 ? PixelForm::masked16 : PixelForm::masked32;
        }
    } else {
        return DecodeOutcome::compression_not_decoded;
    }
    const bool needs_masks = form == PixelForm::masked16 || form == PixelForm::masked32;
    if (needs_masks && layout.mask_source == MaskSource::none) return DecodeOutcome::masks_missing;
    return DecodeOutcome::decoded;
}

// Whether the file can justify a picture this large, checked before anything is allocated.
bool fits_in_file(const Plan& plan, const BmpLayout& layout, std::int64_t file_size) {
    const std::int64_t pixel_bytes =
        std::clamp<std::int64_t>(file_size - layout.pixel_offset, 0, file_size);
    if (plan.form == PixelForm::huffman1d) {
        return plan.width * plan.rows <= kHuffmanPixelsPerByte * pixel_bytes + kRleSlackPixels;
    }
    if (plan.rle()) {
        // width < 2^31 and rows <= 2^31: the product stays below 2^62.
        return plan.width * plan.rows <= kPixelsPerRlePair * (pixel_bytes / 2) + kRleSlackPixels;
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

EmbeddedFormat embedded_format(const DecodeReport& report) {
    return report.embedded == EmbeddedKind::jpeg ? EmbeddedFormat::jpeg : EmbeddedFormat::png;
}

// The plan for an embedded stream: its own size, top row first, checked
// against the stream's length before anything is allocated.
std::optional<Plan> plan_embedded(ByteSource& source, DecodeReport& report) {
    const std::optional<EmbeddedSize> size = embedded_size(
        embedded_format(report), source.read(report.embedded_offset, report.embedded_length));
    if (!size) return std::nullopt;
    report.embedded_width = size->width;
    report.embedded_height = size->height;
    // Both sides are below 2^31: the product stays below 2^62.
    if (size->width * size->height >
        kEmbeddedPixelsPerByte * report.embedded_length + kRleSlackPixels) {
        report.outcome = DecodeOutcome::embedded_too_large;
        return std::nullopt;
    }
    report.outcome = DecodeOutcome::decoded;
    Plan plan;
    plan.form = PixelForm::embedded;
    plan.width = size->width;
    plan.rows = size->height;
    plan.top_down = true;
    return plan;
}

// The plan for the file, or nothing with the report's outcome saying why.
std::optional<Plan> plan_decoding(ByteSource& source, DecodeReport& report) {
    const BmpLayout& layout = report.layout;
    const std::int64_t file_size = source.size();
    Plan plan;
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
    if (plan.form == PixelForm::masked16 || plan.form == PixelForm::masked32) {
        set_masks(layout, plan);
        report.has_alpha = plan.alpha.present();
    }
    return plan;
}

// What the rows are handed to.
class RowTarget {
  public:
    // The spans in `row` refer to buffers the decoder overwrites for the next row, so a target
    // must copy what it wants to keep.
    virtual void take(const DecodedRow& row) = 0;

  protected:
    // Protected and not virtual: a target cannot be deleted through this base.
    ~RowTarget() = default;
};

// Decodes the rows of a planned picture one at a time into one row buffer.
class RowDecoder final : public EncodedRowSink {
  public:
    RowDecoder(ByteSource& source, const Plan& plan, DecodeReport& report, RowTarget& target,
               RowColours colours)
        : rgba_wanted_(colours == RowColours::rgba ||
                       (colours == RowColours::indices_if_indexed && !plan.indexed()) ||
                       plan.form == PixelForm::embedded),
          source_(source),
          file_size_(source.size()),
          plan_(plan),
          report_(report),
          target_(target),
          width_(static_cast<std::size_t>(plan.width)),
          rgba_(rgba_wanted_ ? width_ : 0),
          defined_(width_, 0) {
        if (plan.indexed()) indices_.assign(width_, 0);
        if (plan.coded()) origins_.assign(width_, -1);
    }

    void run() {
        if (plan_.form == PixelForm::embedded) {
            embedded_rows();
            return;
        }
        if (plan_.form == PixelForm::huffman1d) {
            const HuffmanFaults faults =
                walk_huffman(source_, plan_.pixel_offset, file_size_, plan_.width, plan_.rows,
                             EncodedRow{indices_.data(), defined_.data(), origins_.data()}, *this);
            report_.huffman_bad_code_offset = faults.bad_code_offset;
            report_.huffman_overrun_offset = faults.overrun_offset;
            report_.huffman_end_missing = faults.end_missing;
            return;
        }
        if (plan_.rle()) {
            const RleFaults faults = walk_rle(
                source_, plan_.pixel_offset, plan_.form == PixelForm::rle4, plan_.width, plan_.rows,
                EncodedRow{indices_.data(), defined_.data(), origins_.data()}, *this);
            report_.rle_overrun_offset = faults.overrun_offset;
            report_.rle_padding_run_offset = faults.padding_offset;
            report_.rle_end_missing = faults.end_missing;
            return;
        }
        const std::int64_t end = plan_.pixel_offset + plan_.stride * plan_.rows;  // < 2^63: checked
        if (end > file_size_) report_.pixels_cut_at = file_size_;
        for (std::int64_t s = 0; s < plan_.rows; ++s) stored_row(s);
    }

    // Called by the walkers when the shared row arrays hold a finished row. The row must be
    // coloured and handed over before the arrays are reset; the reset makes pixels that the next
    // row's codes skip come out as index 0, undefined, with origin -1.
    void row_done(std::int64_t stored, std::int64_t defined) override {
        // Huffman origins are bit positions.
        const int shift = plan_.form == PixelForm::huffman1d ? 3 : 0;
        // A fault is noted at a byte offset, so a Huffman origin of bit 83 becomes byte 83 >> 3 =
        // 10, while run-length origins are shifted by 0.
        colour_indices(defined == plan_.width, [&](std::int64_t x) {
            return origins_[static_cast<std::size_t>(x)] >> shift;
        });
        hand_over(stored, plan_.width - defined);
        std::fill(indices_.begin(), indices_.end(), 0);
        std::fill(defined_.begin(), defined_.end(), 0);
        std::fill(origins_.begin(), origins_.end(), -1);
    }

  private:
    // The stream's rows as it gives them; rows after a break stay undefined.
    void embedded_rows() {
        const std::span<const std::uint8_t> stream =
            source_.read(report_.embedded_offset, report_.embedded_length);
        // Every row the stream delivers counts as fully defined, so the marks are set once here
        // and cleared only for the rows that never came.
        std::fill(defined_.begin(), defined_.end(), 1);
        const std::int64_t done = decode_embedded(
            embedded_format(report_), stream,
            [&](std::int64_t y, std::span<const std::uint8_t> rgba) {
                // The copy is limited to the row buffer, so a longer row from the stream cannot
                // write past it.
                std::memcpy(rgba_bytes(), rgba.data(), std::min(rgba.size(), 4 * width_));
                hand_over(y, 0);
            });
        // `done` serves as the index of the first row not delivered. The remaining rows all share
        // one undefined buffer, and each adds the full width to the undefined count.
        std::fill(defined_.begin(), defined_.end(), 0);
        std::fill(rgba_.begin(), rgba_.end(), kUndefinedWord);
        for (std::int64_t y = done; y < plan_.rows; ++y) hand_over(y, plan_.width);
    }

    void stored_row(std::int64_t s) {
        const std::int64_t start = plan_.pixel_offset + s * plan_.stride;
        const std::int64_t row_bytes = bmp::row_pixel_bytes(plan_.width, plan_.bits);
        const std::span<const std::uint8_t> stored = source_.read(start, row_bytes);
        const auto there = static_cast<std::int64_t>(stored.size());
        // Pixels whose bits all lie inside the file.
        const std::int64_t whole = std::min(plan_.width, there * 8 / plan_.bits);
        const std::uint8_t* src = stored.data();
        const auto n = static_cast<std::size_t>(whole);
        if (whole != defined_prefix_) {
            // Rows of a whole file are alike: the marks change only where the file ends.
            std::fill(defined_.begin(), defined_.begin() + whole, 1);
            std::fill(defined_.begin() + whole, defined_.end(), 0);
            defined_prefix_ = whole;
        }
        indices_view_ = {};
        switch (plan_.form) {
            case PixelForm::indexed: {
                if (plan_.bits == 8 && whole == plan_.width) {
                    indices_view_ = {src, n};  // the file's bytes are the indices
                } else {
                    unpack_indices(src, n);
                }
                const int bits = plan_.bits;
                colour_indices(whole == plan_.width,
                               [&](std::int64_t x) { return start + x * bits / 8; });
                break;
            }
            case PixelForm::bgr24:
                bgr24_row(src, n);
                break;
            case PixelForm::masked16:
                masked16_row(src, n, start);
                break;
            case PixelForm::masked32:
                masked32_row(src, n, start);
                break;
            case PixelForm::none:
            case PixelForm::rle8:
            case PixelForm::rle4:
            case PixelForm::embedded:
            case PixelForm::huffman1d:
                break;
        }
        if (whole < plan_.width && rgba_wanted_) {
            std::fill(rgba_.begin() + static_cast<std::ptrdiff_t>(n), rgba_.end(), kUndefinedWord);
        }
        hand_over(s, plan_.width - whole);
    }

    void unpack_indices(const std::uint8_t* src, std::size_t n) {
        const int bits = plan_.bits;
        const unsigned mask = (1u << bits) - 1;
        const int per_byte = 8 / bits;
        std::size_t x = 0;
        for (std::size_t i = 0; x < n; ++i) {
            const unsigned byte = src[i];
            for (int k = 0; k < per_byte && x < n; ++k, ++x) {
                indices_[x] = static_cast<std::uint8_t>((byte >> (8 - bits * (k + 1))) & mask);
            }
        }
        std::fill(indices_.begin() + static_cast<std::ptrdiff_t>(n), indices_.end(), 0);
    }

    std::uint8_t* rgba_bytes() { return reinterpret_cast<std::uint8_t*>(rgba_.data()); }

    // Stored rows may have their indices in a view returned by stored_indices; with no view set,
    // as for coded rows, the decoder's own buffer is used.
    std::span<const std::uint8_t> indices() const {
        return indices_view_.empty() ? std::span<const std::uint8_t>(indices_) : indices_view_;
    }

    // RGBA of an indexed row; counts and notes indices past the table.
    // `origin(x)` gives the file offset of pixel x, asked only for faults.
    template <typename Origin>
    void colour_indices(bool all_defined, Origin origin) {
        const std::uint8_t* idx = indices().data();
        std::uint32_t* out = rgba_.data();
        const std::size_t n = width_;
        const auto& palette = plan_.palette;
        if (!rgba_wanted_) {
            // The caller looks the colours up itself.
        } else if (all_defined) {
            for (std::size_t x = 0; x < n; ++x) out[x] = palette[idx[x]];
        } else {
            for (std::size_t x = 0; x < n; ++x) {
                out[x] = defined_[x] ? palette[idx[x]] : kUndefinedWord;
            }
        }
        if (plan_.all_indices_in_table) return;
        const auto entries = static_cast<std::uint8_t>(plan_.entries - 1);  // entries >= 1 here
        std::int64_t past = 0;
        if (plan_.entries == 0) {
            for (std::size_t x = 0; x < n; ++x) past += defined_[x];
        } else {
            for (std::size_t x = 0; x < n; ++x) past += (idx[x] > entries) & defined_[x];
        }
        if (past == 0) return;
        report_.out_of_range_pixels += past;
        if (report_.first_out_of_range_offset >= 0) return;
        for (std::size_t x = 0; x < n; ++x) {
            if (defined_[x] && (plan_.entries == 0 || idx[x] > entries)) {
                report_.first_out_of_range_offset = origin(static_cast<std::int64_t>(x));
                return;
            }
        }
    }

    void bgr24_row(const std::uint8_t* src, std::size_t n) {
        if (rgba_wanted_) bgr24_to_rgba(src, rgba_bytes(), n);
    }

    void note_bits_outside(std::uint32_t stray, std::int64_t start, std::size_t n,
                           const std::uint8_t* src, int bytes_per_pixel) {
        if (stray == 0 || report_.first_bits_outside_masks_offset >= 0) return;
        for (std::size_t x = 0; x < n; ++x) {
            std::uint32_t v = 0;
            std::memcpy(&v, src + x * bytes_per_pixel, static_cast<std::size_t>(bytes_per_pixel));
            if (v & ~plan_.mask_union) {
                report_.first_bits_outside_masks_offset =
                    start + static_cast<std::int64_t>(x) * bytes_per_pixel;
                return;
            }
        }
    }

    // Uncompressed 32-bit pixels leave their fourth byte unused; writers
    // often keep alpha there.
    void note_unused_byte_set(std::uint32_t set, std::int64_t start, std::size_t n,
                              const std::uint8_t* src) {
        if (set == 0 || report_.first_unused_byte_set_offset >= 0) return;
        for (std::size_t x = 0; x < n; ++x) {
            if (src[4 * x + 3] != 0) {
                report_.first_unused_byte_set_offset = start + static_cast<std::int64_t>(4 * x + 3);
                return;
            }
        }
    }

    static std::uint32_t little_16(const std::uint8_t* p) {
        return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
    }
    static std::uint32_t little_32(const std::uint8_t* p) {
        return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
               (std::uint32_t{p[3]} << 24);
    }

    void masked16_row(const std::uint8_t* src, std::size_t n, std::int64_t start) {
        std::uint32_t* out = rgba_.data();
        const std::uint32_t* colours = plan_.colours_16.empty() ? nullptr : plan_.colours_16.data();
        std::uint32_t stray = 0;
        const std::uint32_t outside = ~plan_.mask_union & 0xFFFF;
        if (!rgba_wanted_) {
            for (std::size_t x = 0; x < n; ++x) stray |= little_16(src + 2 * x);
            note_bits_outside(stray & outside, start, n, src, 2);
            return;
        }
        for (std::size_t x = 0; x < n; ++x) {
            const std::uint32_t v = little_16(src + 2 * x);
            out[x] = colours != nullptr ? colours[v] : masked_colour(v);
            stray |= v & outside;
        }
        note_bits_outside(stray, start, n, src, 2);
    }

    std::uint32_t masked_colour(std::uint32_t v) const {
        return rgba_word(plan_.red.value(v), plan_.green.value(v), plan_.blue.value(v),
                         plan_.alpha.present() ? plan_.alpha.value(v) : 255);
    }

    void masked32_row(const std::uint8_t* src, std::size_t n, std::int64_t start) {
        std::uint8_t* out = rgba_bytes();
        std::uint32_t stray = 0;
        const std::uint32_t outside = ~plan_.mask_union;
        if (!rgba_wanted_) {
            for (std::size_t x = 0; x < n; ++x) stray |= little_32(src + 4 * x);
            stray &= outside;
            if (plan_.plain_32 && plan_.unused_fourth_byte) {
                note_unused_byte_set(stray, start, n, src);
                return;
            }
            note_bits_outside(stray, start, n, src, 4);
            return;
        }
        if (plan_.plain_32) {
            const bool alpha = plan_.alpha.present();
            for (std::size_t x = 0; x < n; ++x, src += 4, out += 4) {
                out[0] = src[2];
                out[1] = src[1];
                out[2] = src[0];
                out[3] = alpha ? src[3] : 255;
                stray |= std::uint32_t{src[3]};
            }
            stray = alpha ? 0 : stray << 24;
            if (plan_.unused_fourth_byte) {
                note_unused_byte_set(stray, start, n, src - 4 * n);
                stray = 0;
            }
        } else {
            const bool alpha = plan_.alpha.present();
            for (std::size_t x = 0; x < n; ++x, src += 4, out += 4) {
                const std::uint32_t v = little_32(src);
                out[0] = plan_.red.value(v);
                out[1] = plan_.green.value(v);
                out[2] = plan_.blue.value(v);
                out[3] = alpha ? plan_.alpha.value(v) : 255;
                stray |= v & outside;
            }
        }
        note_bits_outside(stray, start, n, src - 4 * n, 4);
    }

    // The one way out for rows of every form. It adds to the undefined total, maps the stored row
    // number to the picture row, and leaves empty each span that does not apply to the form or was
    // not asked for.
    void hand_over(std::int64_t stored, std::int64_t undefined) {
        report_.undefined_pixels += undefined;
        DecodedRow row;
        row.y = plan_.picture_row(stored);
        if (rgba_wanted_) row.rgba = {rgba_bytes(), 4 * width_};
        if (plan_.indexed()) {
            row.indices = indices();
            row.palette = {reinterpret_cast<const std::uint8_t*>(plan_.palette.data()),
                           4 * plan_.palette.size()};
        }
        row.undefined = undefined;
        row.defined = defined_;
        if (plan_.coded()) row.rle_origins = origins_;
        target_.take(row);
    }

    bool rgba_wanted_;
    ByteSource& source_;
    std::int64_t file_size_;
    const Plan& plan_;
    DecodeReport& report_;
    RowTarget& target_;
    std::size_t width_;
    std::vector<std::uint32_t> rgba_;  // one word per pixel: red, green, blue, alpha bytes
    std::vector<std::uint8_t> defined_;
    std::vector<std::uint8_t> indices_;
    std::span<const std::uint8_t> indices_view_;
    std::vector<std::int64_t> origins_;
    std::int64_t defined_prefix_ = -1;  // uncompressed rows: defined_ holds this many 1s, then 0s
};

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

// Reads the model and plans the decoding; the report says what the plan found.
std::optional<Plan> plan_into(ByteSource& source, DecodeReport& report, std::int64_t element) {
    const std::optional<std::int64_t> base = choose_base(source, element, report);
    if (!base) {
        report.layout = read_bmp_layout(source.read(0, kLayoutHeadSize), source.size());
        return std::nullopt;
    }
    report.layout = read_bmp_layout(source.read(*base, kLayoutHeadSize), source.size(), *base);
    std::optional<Plan> plan = plan_decoding(source, report);
    if (plan) {
        report.decoded = true;
        report.form = plan->form;
        report.width = plan->width;
        report.height = plan->rows;
    }
    return plan;
}

// Plans, runs the rows into `target`, and finishes the report.
template <typename Prepare>
void decode_into(ByteSource& source, DecodeReport& report, RowTarget& target, Prepare prepare,
                 RowColours colours = RowColours::rgba, std::int64_t element = kFirstBitmap) {
    const std::optional<Plan> plan = plan_into(source, report, element);
    if (plan) {
        prepare(*plan);
        RowDecoder decoder(source, *plan, report, target, colours);
        decoder.run();
    }
}

class CallbackTarget final : public RowTarget {
  public:
    explicit CallbackTarget(const std::function<void(const DecodedRow&)>& callback)
        : callback_(callback) {}
    void take(const DecodedRow& row) override { callback_(row); }

  private:
    // Held by reference, so the function must outlive the target.
    const std::function<void(const DecodedRow&)>& callback_;
};

// Keeps the rows: indices (and the palette) of indexed pictures, RGBA of
// others, undefined pixels as bits, run-length origins.
class ImageTarget final : public RowTarget {
  public:
    ImageTarget(DecodedImage& image, const std::function<void(const DecodedRow&)>* also)
        : image_(image), also_(also) {}
    void take(const DecodedRow& row) override {
        const auto at = static_cast<std::size_t>(row.y * image_.width);
        if (!row.indices.empty()) {
            std::copy(row.indices.begin(), row.indices.end(), image_.indices.begin() + at);
            if (!palette_kept_) {
                std::memcpy(image_.palette.data(), row.palette.data(),
                            std::min(row.palette.size(), sizeof image_.palette));
                palette_kept_ = true;
            }
        } else {
            std::copy(row.rgba.begin(), row.rgba.end(), image_.rgba.begin() + 4 * at);
        }
        if (row.undefined > 0) mark_undefined(row.defined, at);
        if (!row.rle_origins.empty()) {
            std::copy(row.rle_origins.begin(), row.rle_origins.end(),
                      image_.rle_origins.begin() + at);
        }
        if (also_ != nullptr) (*also_)(row);
    }

  private:
    void mark_undefined(std::span<const std::uint8_t> defined, std::size_t at) {
        // The bits are made only for a picture that has undefined pixels.
        if (image_.undefined.empty()) {
            // Rounds up to whole words: 70 pixels take (70 + 63) / 64 = 2. pixel_count() is 0
            // unless the report says decoded, so planning must have set that before rows arrive.
            image_.undefined = LargeArray<std::uint64_t>((image_.pixel_count() + 63) / 64);
        }
        std::uint64_t* words = image_.undefined.data();
        for (std::size_t x = 0; x < defined.size(); ++x) {
            const std::size_t i = at + x;
            // Pixel 70, for example, is bit 6 of word 1.
            if (defined[x] == 0) words[i / 64] |= std::uint64_t{1} << (i % 64);
        }
    }

    DecodedImage& image_;
    const std::function<void(const DecodedRow&)>* also_;
    bool palette_kept_ = false;
};

DecodedImage decode_kept(std::span<const std::uint8_t> bytes,
                         const std::function<void(const DecodedRow&)>* also) {
    DecodedImage image;
    ImageTarget target(image, also);
    SpanSource source(bytes);
    decode_into(
        source, image, target,
        [&](const Plan& plan) {
            // The plan keeps width x rows within what the file justifies.
            const auto pixels = static_cast<std::size_t>(plan.width * plan.rows);
            if (plan.indexed()) {
                image.indices = LargeArray<std::uint8_t>(pixels);
            } else {
                image.rgba = LargeArray<std::uint8_t>(4 * pixels);
            }
            if (plan.coded()) image.rle_origins = LargeArray<std::int64_t>(pixels);
        },
        RowColours::indices_if_indexed);
    return image;
}

}  // namespace

DecodedImage decode_bmp(std::span<const std::uint8_t> bytes) {
    return decode_kept(bytes, nullptr);
}

DecodedImage decode_bmp(std::span<const std::uint8_t> bytes,
                        const std::function<void(const DecodedRow&)>& also) {
    // Passing the address is enough, since the callback is used only while this call runs.
    return decode_kept(bytes, &also);
}

DecodeReport decode_bmp_rows(std::span<const std::uint8_t> bytes,
                             const std::function<void(const DecodedRow&)>& row) {
    SpanSource source(bytes);
    return decode_bmp_rows(
        source, [](const DecodeReport&) {}, row);
}

DecodeReport decode_bmp_rows(std::span<const std::uint8_t> bytes,
                             const std::function<void(const DecodeReport&)>& start,
                             const std::function<void(const DecodedRow&)>& row,
                             RowColours colours) {
    SpanSource source(bytes);
    return decode_bmp_rows(source, start, row, colours);
}

DecodeReport decode_bmp_rows(ByteSource& source,
                             const std::function<void(const DecodeReport&)>& start,
                             const std::function<void(const DecodedRow&)>& row, RowColours colours,
                             std::int64_t element) {
    DecodeReport report;
    CallbackTarget target(row);
    decode_into(
        source, report, target, [&](const Plan&) { start(report); }, colours, element);
    return report;
}

DecodeReport plan_bmp(ByteSource& source, std::int64_t element) {
    DecodeReport report;
    plan_into(source, report, element);
    return report;
}

PixelOrigin pixel_origin(const DecodedImage& image, std::int64_t x, std::int64_t y) {
    if (!image.decoded || x < 0 || y < 0 || x >= image.width || y >= image.height) return {};
    const std::size_t i = image.pixel_index(x, y);
    if (!image.defined(i)) return {};
    if (image.form == PixelForm::huffman1d) {
        const std::int64_t bit = image.rle_origins[i];
        return {bit / 8, static_cast<int>(bit % 8), 0};
    }
    if (!image.rle_origins.empty()) return {image.rle_origins[i], 0, 0};
    // A pixel of an embedded picture comes from the stream as a whole.
    if (image.form == PixelForm::embedded) return {image.embedded_offset, 0, 0};
    const BmpLayout& layout = image.layout;
    const std::int64_t stored = layout.top_down ? y : image.height - 1 - y;
    const std::int64_t bits = layout.bit_count;
    const std::int64_t first_bit = x * bits;
    PixelOrigin origin;
    origin.offset = layout.pixel_offset + stored * layout.stride + first_bit / 8;
    origin.bits = static_cast<int>(bits);
    origin.bit = bits < 8 ? static_cast<int>(first_bit % 8) : 0;
    return origin;
}

}  // namespace pelscan
