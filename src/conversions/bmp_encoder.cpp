/*
 * Turns a decoded picture and a chosen form into the bytes of a BMP file. encode_bmp works out
 * where the pixels start, has put_headers write the headers and colour table, then has put_rows
 * convert and store one row at a time. Uncompressed forms know their size beforehand, so the
 * buffer is sized first and rows are packed in place; run-length and Huffman codes are appended,
 * and two size fields are patched afterwards. All these steps share one output vector, so their
 * order is the order of the file.
 */
#include "conversions/bmp_encoder.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "bitmap/decoding/linear_light.hpp"
#include "bitmap/format/bmp_format.hpp"
#include "bitmap/format/rle_codes.hpp"
#include "conversions/colour_index_map.hpp"
#include "conversions/converted_rows.hpp"
#include "conversions/huffman_encoder.hpp"
#include "conversions/rle_encoder.hpp"
#include "conversions/source_picture.hpp"

namespace pelscan {

namespace {

constexpr std::int64_t kLargestFile = std::numeric_limits<std::uint32_t>::max();

// Appends little-endian values to a vector it does not own. It keeps no position of its own, so
// put_headers and put_palette can mix its calls with direct inserts into the same vector and the
// bytes still come out in call order.
class ByteWriter {
  public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void u16(std::uint32_t v) {
        out_.push_back(static_cast<std::uint8_t>(v));
        out_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Keeps the low 32 bits, which stores a negative number in two's complement: the height -2 of
    // a top-down picture becomes FE FF FF FF.
    void i32(std::int64_t v) { u32(static_cast<std::uint32_t>(v)); }
    void zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }

  private:
    std::vector<std::uint8_t>& out_;
};

std::int64_t header_size(FormHeader header) {
    switch (header) {
        case FormHeader::core:
            return bmp::kCoreHeaderSize;
        case FormHeader::os2:
            return bmp::kOs2MaxHeaderSize;
        case FormHeader::info:
            return bmp::kInfoHeaderSize;
        case FormHeader::v4:
            return bmp::kV4HeaderSize;
        case FormHeader::v5:
            return bmp::kV5HeaderSize;
    }
    return 0;
}

// Masks stored after a 40-byte header.
std::int64_t masks_after_header(const BmpForm& form) {
    // The 108- and 124-byte headers hold the masks among their own fields, so only the 40-byte one
    // moves the pixels further back.
    if (form.header != FormHeader::info) return 0;
    if (form.compression == FormCompression::bitfields) return bmp::kBitfieldsMasksSize;
    if (form.compression == FormCompression::alphabitfields) return bmp::kAlphaBitfieldsMasksSize;
    return 0;
}

bool has_masks(const BmpForm& form) {
    return form.compression == FormCompression::bitfields ||
           form.compression == FormCompression::alphabitfields;
}

std::int64_t stride_of(const BmpForm& form, std::int64_t width) {
    // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 units, so 16 bytes of which the last is padding.
    return (width * form.bits + 31) / 32 * 4;
}

void put_info_header(ByteWriter& w, const BmpForm& form, std::int64_t width, std::int64_t height,
                     std::int64_t pixel_bytes) {
    const std::int64_t size = header_size(form.header);
    w.u32(static_cast<std::uint32_t>(size));
    if (form.header == FormHeader::core) {
        w.u16(static_cast<std::uint32_t>(width));
        w.u16(static_cast<std::uint32_t>(height));
        w.u16(1);
        w.u16(static_cast<std::uint32_t>(form.bits));
        return;
    }
    w.i32(width);
    w.i32(form.top_down ? -height : height);
    w.u16(1);
    w.u16(static_cast<std::uint32_t>(form.bits));
    w.u32(stored_compression_code(form));
    // Coded forms pass 0 here; encode_bmp fills in the real count once the codes are written.
    w.u32(static_cast<std::uint32_t>(pixel_bytes));
    w.i32(form.x_pels_per_metre);
    w.i32(form.y_pels_per_metre);
    // A count of 0 in this field means the full table of 2^bits colours. At 8 bits, 256 entries
    // are stored as 0 and 16 entries as 16.
    const bool full_table = form.indexed() && form.palette_size == (1 << form.bits);
    w.u32(form.indexed() && !full_table ? static_cast<std::uint32_t>(form.palette_size) : 0);
    w.u32(0);
    if (form.header == FormHeader::os2) {
        w.zeros(static_cast<std::size_t>(bmp::kOs2MaxHeaderSize - bmp::kInfoHeaderSize));
        return;
    }
    const ChannelMaskWords masks = mask_words(form.masks);
    if (form.header == FormHeader::info) {
        if (has_masks(form)) {
            w.u32(masks.red);
            w.u32(masks.green);
            w.u32(masks.blue);
            if (form.compression == FormCompression::alphabitfields) w.u32(masks.alpha);
        }
        return;
    }
    const bool stored = has_masks(form);
    w.u32(stored ? masks.red : 0);
    w.u32(stored ? masks.green : 0);
    w.u32(stored ? masks.blue : 0);
    w.u32(stored ? masks.alpha : 0);
    w.u32(bmp::kCsSrgb);
    // 36 bytes of endpoints and 12 of gammas bring the header to 40 + 16 + 4 + 48 = 108 bytes, the
    // size declared in its first field; the v5 branch adds 16 more for 124. Changes here must keep
    // those totals, or the palette and pixels would not start where pixel_offset says.
    w.zeros(static_cast<std::size_t>(bmp::info_header::bV4Endpoints.size) + 12);  // and gammas
    if (form.header == FormHeader::v5) {
        w.u32(bmp::kGmImages);
        w.zeros(12);  // no profile, reserved
    }
}

// `w` must write to `out` itself, since three colour bytes go in directly and the fourth through
// `w`. The palette words hold R, G, B, A in memory order; the file takes B, G, R and, except after
// a core header, a zero byte.
void put_palette(ByteWriter& w, const FormChoice& choice, std::vector<std::uint8_t>& out) {
    const bool core = choice.form.header == FormHeader::core;
    for (const std::uint32_t colour : choice.palette) {
        std::uint8_t rgba[4];
        std::memcpy(rgba, &colour, 4);
        out.insert(out.end(), {rgba[2], rgba[1], rgba[0]});
        if (!core) w.zeros(1);
    }
}

// Packs a row of indices, top bit first.
void pack_indices(std::span<const std::uint8_t> indices, int bits, std::uint8_t* row) {
    if (bits == 8) {
        std::memcpy(row, indices.data(), indices.size());
        return;
    }
    // Bits are ORed in, so the row must arrive zeroed and each index must fit in `bits`. At 4
    // bits, pixel 0 gets shift 4 and pixel 1 shift 0 of the same byte; at 1 bit, pixel 0 gets
    // shift 7.
    const int per_byte = 8 / bits;
    for (std::size_t x = 0; x < indices.size(); ++x) {
        const int shift = 8 - bits * (1 + static_cast<int>(x % static_cast<std::size_t>(per_byte)));
        row[x / static_cast<std::size_t>(per_byte)] |=
            static_cast<std::uint8_t>(indices[x] << shift);
    }
}

// Stores direct-colour pixels low byte first, in one of three ways by channel layout. Row padding
// is not touched: it keeps the zeros from the resize in encode_bmp.
void pack_direct(std::span<const std::uint8_t> rgba, const ConvertedRows& rows, const BmpForm& form,
                 std::uint8_t* row) {
    const std::size_t width = rgba.size() / 4;
    const ChannelLayout channels = pixel_form_traits(form.pixel_form()).channels;
    if (channels == ChannelLayout::bgr8) {
        for (std::size_t x = 0; x < width; ++x) {
            row[3 * x] = rgba[4 * x + 2];
            row[3 * x + 1] = rgba[4 * x + 1];
            row[3 * x + 2] = rgba[4 * x];
        }
        return;
    }
    if (channels == ChannelLayout::bgra16_linear) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[4 * x];
            const std::int16_t values[4] = {linear_of_srgb8(p[2]), linear_of_srgb8(p[1]),
                                            linear_of_srgb8(p[0]), s2_13_of_unit8(p[3])};
            for (std::size_t c = 0; c < 4; ++c) {
                const auto v = static_cast<std::uint16_t>(values[c]);
                row[8 * x + 2 * c] = static_cast<std::uint8_t>(v);
                row[8 * x + 2 * c + 1] = static_cast<std::uint8_t>(v >> 8);
            }
        }
        return;
    }
    const int blue_shift = 0;
    // The same order from the low bit as mask_words, so the pixels agree with the masks in the
    // header. For 5.6.5 green starts at bit 5 and red at bit 11. Forms that store no masks still
    // need form.masks filled in, as the shifts come from nowhere else.
    const int green_shift = form.masks.blue;
    const int red_shift = green_shift + form.masks.green;
    const int alpha_shift = red_shift + form.masks.red;
    const bool alpha = form.has_alpha();
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* p = &rgba[4 * x];
        std::uint64_t word = (std::uint64_t{rows.levels(0).stored(p[0])} << red_shift) |
                             (std::uint64_t{rows.levels(1).stored(p[1])} << green_shift) |
                             (std::uint64_t{rows.levels(2).stored(p[2])} << blue_shift);
        if (alpha) word |= std::uint64_t{rows.levels(3).stored(p[3])} << alpha_shift;
        const std::size_t bytes = static_cast<std::size_t>(form.bits / 8);
        for (std::size_t b = 0; b < bytes; ++b)
            row[bytes * x + b] = static_cast<std::uint8_t>(word >> (8 * b));
    }
}

// The palette index of every pixel of a converted row.
class IndexRows {
  public:
    // The map numbers colours in the order they are added, which matches the written table only if
    // the palette's colours are distinct: for A, B, A, C the map would put C at 2, the table at 3.
    // The object refers to both arguments, which must outlive it.
    IndexRows(const DecodedImage& source, const FormChoice& choice)
        : source_(source), choice_(choice) {
        for (const std::uint32_t colour : choice.palette) map_.add(colour);
    }
    void row(std::int64_t y, std::span<const std::uint8_t> rgba,
             std::span<std::uint8_t> out) const {
        // Copied indices keep the source's own numbering, so the written palette must be in the
        // source's order. `rgba` is not read on this path, and put_rows may leave it unfilled.
        if (choice_.keep_indices) {
            const std::uint8_t* indices = source_.indices.data() + source_.pixel_index(0, y);
            std::copy(indices, indices + out.size(), out.begin());
            return;
        }
        for (std::size_t x = 0; x < out.size(); ++x) {
            std::uint32_t word;
            std::memcpy(&word, &rgba[4 * x], 4);
            // A colour missing from the map gives -1, which becomes entry 0 rather than wrapping
            // to 255.
            out[x] = static_cast<std::uint8_t>(std::max(map_.find(word), 0));
        }
    }

  private:
    const DecodedImage& source_;
    const FormChoice& choice_;
    ColourIndexMap map_;
};

// Whether the decoder takes the codes for enough to make the picture (the
// sizes in the headers are not filled in yet: they play no part in that).
bool plausible(std::span<const std::uint8_t> file) {
    SpanSource source(file);
    return plan_bmp(source).outcome != DecodeOutcome::larger_than_file;
}

void put_u32_at(std::vector<std::uint8_t>& out, int offset, std::uint32_t v) {
    for (std::size_t b = 0; b < 4; ++b) {
        out[static_cast<std::size_t>(offset) + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
}

void put_headers(std::vector<std::uint8_t>& out, const FormChoice& choice, std::int64_t width,
                 std::int64_t height, std::int64_t pixel_offset, std::int64_t pixel_bytes) {
    ByteWriter writer(out);
    out.insert(out.end(), {'B', 'M'});
    writer.i32(pixel_offset + pixel_bytes);
    writer.u32(0);
    writer.i32(pixel_offset);
    put_info_header(writer, choice.form, width, height, pixel_bytes);
    put_palette(writer, choice, out);
}

// Encodes the rows in stored order, into `pixels` from `at` for uncompressed
// rows (already sized), appended for coded ones; returns the changed pixels.
std::int64_t put_rows(const DecodedImage& source, const FormChoice& choice, bool drop_alpha,
                      bool reduce, std::vector<std::uint8_t>& pixels, std::size_t at,
                      bool skips_reach_row_end = true) {
    const BmpForm& form = choice.form;
    const std::int64_t height = source.height;
    const auto stride = static_cast<std::size_t>(stride_of(form, source.width));
    const ConvertedRows rows(source, form, drop_alpha, reduce);
    const IndexRows index_rows(source, choice);
    const auto w = static_cast<std::size_t>(source.width);
    std::vector<std::uint8_t> rgba(4 * w);
    std::vector<std::uint8_t> defined(w);
    std::vector<std::uint8_t> indices(w);
    std::vector<std::uint32_t> colours(form.indexed() ? 0 : w);
    HuffmanEncoder huffman(pixels);
    std::int64_t changed = 0;
    for (std::int64_t k = 0; k < height; ++k) {
        // Bottom-up files store the last picture row first: with a height of 3, k = 0, 1, 2 reads
        // y = 2, 1, 0.
        const std::int64_t y = form.top_down ? k : height - 1 - k;
        if (choice.keep_indices) {
            // The source's indices as they are: only the undefined pixels matter.
            if (!source.undefined.empty()) source_row(source, y, rgba, defined);
        } else {
            changed += rows.row(y, rgba, defined);
        }
        if (form.indexed()) index_rows.row(y, rgba, indices);
        if (form.compression == FormCompression::rle) {
            const std::span<const std::uint8_t> skips =
                source.undefined.empty() ? std::span<const std::uint8_t>()
                                         : std::span<const std::uint8_t>(defined);
            if (form.indexed()) {
                encode_rle_row(indices, skips, form.bits == 4, pixels, skips_reach_row_end);
            } else {
                std::memcpy(colours.data(), rgba.data(), rgba.size());
                encode_rle24_row(colours, skips, pixels, skips_reach_row_end);
            }
            const bool last = k == height - 1;
            pixels.insert(pixels.end(), {rle::kEscape, last ? rle::kEndOfBitmap : rle::kEndOfLine});
        } else if (form.compression == FormCompression::huffman) {
            huffman.row(indices);
        } else if (form.indexed()) {
            pack_indices(indices, form.bits,
                         pixels.data() + at + static_cast<std::size_t>(k) * stride);
        } else {
            pack_direct(rgba, rows, form,
                        pixels.data() + at + static_cast<std::size_t>(k) * stride);
        }
    }
    if (form.compression == FormCompression::huffman) huffman.finish();
    return changed;
}

}  // namespace

EncodedBmp encode_bmp(const DecodedImage& source, const FormChoice& choice, bool drop_alpha,
                      bool reduce) {
    EncodedBmp encoded;
    const BmpForm& form = choice.form;
    const std::int64_t width = source.width;
    const std::int64_t height = source.height;
    const bool coded =
        form.compression == FormCompression::rle || form.compression == FormCompression::huffman;
    const std::int64_t table_bytes = static_cast<std::int64_t>(choice.palette.size()) *
                                     (form.header == FormHeader::core ? 3 : 4);
    const std::int64_t pixel_offset =
        bmp::kFileHeaderSize + header_size(form.header) + masks_after_header(form) + table_bytes;
    std::vector<std::uint8_t>& out = encoded.bytes;
    if (!coded) {
        const std::int64_t pixel_bytes = stride_of(form, width) * height;
        // Checked before any memory is taken, so a picture too large returns at once with empty
        // bytes.
        if (pixel_offset + pixel_bytes > kLargestFile) {
            encoded.too_large = true;
            return encoded;
        }
        out.reserve(static_cast<std::size_t>(pixel_offset + pixel_bytes));
        put_headers(out, choice, width, height, pixel_offset, pixel_bytes);
        // The growth fills with zeros, which pack_indices relies on and which become the row
        // padding.
        out.resize(static_cast<std::size_t>(pixel_offset + pixel_bytes));
        encoded.changed_pixels = put_rows(source, choice, drop_alpha, reduce, out,
                                          static_cast<std::size_t>(pixel_offset));
        return encoded;
    }
    // Run-length and Huffman codes go straight after the headers, whose two
    // sizes are filled in once the codes are known.
    // Room for the longest codes a row can take (literal runs of 255 pixels
    // cost 3 bytes more, a row 2 more), so that the codes are never moved;
    // pages never written are never taken.
    const std::int64_t row_bytes = stride_of(form, width);
    // For 1000 pixels at 8 bits this allows 1000 + 15 + 8 = 1023 bytes a row; all literals need 3
    // * 258 + 238 + 2 = 1014.
    out.reserve(static_cast<std::size_t>(pixel_offset + (row_bytes + row_bytes / 64 + 8) * height));
    put_headers(out, choice, width, height, pixel_offset, 0);
    encoded.changed_pixels = put_rows(source, choice, drop_alpha, reduce, out, 0);
    if (form.compression == FormCompression::rle && !source.undefined.empty() && !plausible(out)) {
        // Rows closed early by end-of-line codes make more pixels than a
        // reader trusts codes this few to make: skip with deltas instead.
        out.resize(static_cast<std::size_t>(pixel_offset));
        // The headers stay and the whole picture is encoded again, so the count is assigned, not
        // added to the first pass's.
        encoded.changed_pixels = put_rows(source, choice, drop_alpha, reduce, out, 0, false);
    }
    const auto file_size = static_cast<std::int64_t>(out.size());
    if (file_size > kLargestFile) {
        encoded.too_large = true;
        out = {};
        return encoded;
    }
    put_u32_at(out, bmp::file_header::bfSize.offset, static_cast<std::uint32_t>(file_size));
    // biSizeImage sits at byte 20 of the header, 34 of the file. The 12-byte core header has no
    // such field, so coded forms need one of the longer headers.
    put_u32_at(out, bmp::in_file(bmp::info_header::biSizeImage).offset,
               static_cast<std::uint32_t>(file_size - pixel_offset));
    return encoded;
}

}  // namespace pelscan
