/*
 * Decodes the pixels of a BMP one row at a time and, depending on the target, keeps the rows or
 * passes them to a callback. plan_decode gives a plan or nothing; decode_into then lets the caller
 * make its buffers and runs a RowDecoder, which fills one reused row buffer and hands it to a
 * RowTarget. Planning and decoding share one report: faults and counts gather in it while the rows
 * go by. StoredRowReader keeps a RowDecoder alive instead and asks it for single rows.
 */
#include "bitmap/decoding/bmp_decoder.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

#include "bitmap/decoding/alpha_counter.hpp"
#include "bitmap/decoding/decode_plan.hpp"
#include "bitmap/decoding/huffman_walk.hpp"
#include "bitmap/decoding/masked_rows.hpp"
#include "bitmap/decoding/plain_rows.hpp"
#include "bitmap/decoding/rgba64_rows.hpp"
#include "bitmap/decoding/rgba_word.hpp"
#include "bitmap/decoding/rle_walk.hpp"
#include "bitmap/files/large_array.hpp"
#include "bitmap/format/bmp_format.hpp"

namespace pelscan {

namespace {

// What the rows are handed to.
class RowTarget {
  public:
    // The row's spans point into buffers that the next row overwrites, so a target copies whatever
    // it keeps.
    virtual void take(const DecodedRow& row) = 0;

  protected:
    // Protected and not virtual: a target cannot be deleted through this base, so no virtual
    // destructor is needed.
    ~RowTarget() = default;
};

// Decodes the rows of a planned picture one at a time into one row buffer:
// embedded streams by their own decoder, run-length and Huffman 1D codes by
// their walkers, stored rows by plain_rows and masked_rows.
class RowDecoder final : public EncodedRowSink {
  public:
    // Source, plan, report and target are held by reference and must outlive the decoder.
    RowDecoder(ByteSource& source, const DecodePlan& plan, DecodeReport& report, RowTarget& target,
               RowColours colours)
        : form_(plan.traits()),
          rgba_wanted_(colours == RowColours::rgba ||
                       (colours == RowColours::indices_if_indexed && !form_.indexed) ||
                       form_.embedded()),
          source_(source),
          file_size_(source.size()),
          plan_(plan),
          report_(report),
          target_(target),
          width_(static_cast<std::size_t>(plan.width)),
          // Codes of direct colour write their pixels whether or not the rows hand them over.
          rgba_(rgba_wanted_ || (form_.coded() && !form_.indexed) ? width_ : 0),
          defined_(width_, 0) {
        // A buffer the form has no use for stays empty, and the fills in row_done then do nothing
        // to it.
        if (form_.indexed) indices_.assign(width_, 0);
        if (form_.coded()) origins_.assign(width_, -1);
        if (form_.masked()) alpha_.emplace(report.layout, plan.masks);
    }

    void run() {
        if (form_.embedded()) {
            embedded_rows();
        } else if (form_.coded()) {
            coded_rows();
        } else {
            stored_rows();
        }
        // plain_row feeds the counter row by row, so the census is complete only here. Rows asked
        // for through decode_stored_row do not pass this line, and the report then keeps the bare
        // declaration.
        if (alpha_) report_.alpha = alpha_->census();
    }

    // One stored row (counted in the order the file keeps them) of a picture
    // of plain rows, for a reader that takes them in any order.
    void decode_stored_row(std::int64_t stored) { stored_row(stored); }

    // A walker calls this once a row is complete, with the number of pixels its codes defined. The
    // buffers are cleared after the row is handed over, because codes can skip pixels and a
    // skipped one would otherwise show the row before.
    void row_done(std::int64_t stored, std::int64_t defined) override {
        if (form_.indexed) {
            // Huffman origins are bit positions.
            const int shift = form_.coding == PixelCoding::huffman ? 3 : 0;
            // A Huffman origin of 83 is bit 3 of byte 10, and 83 >> 3 gives the 10 that a fault
            // needs as its file offset.
            colour_indices(defined == plan_.width, [&](std::int64_t x) {
                return origins_[static_cast<std::size_t>(x)] >> shift;
            });
        }
        hand_over(stored, plan_.width - defined);
        std::fill(indices_.begin(), indices_.end(), 0);
        std::fill(rgba_.begin(), rgba_.end(), kUndefinedWord);
        std::fill(defined_.begin(), defined_.end(), 0);
        std::fill(origins_.begin(), origins_.end(), -1);
    }

  private:
    // The stream's rows as it gives them; rows after a break stay undefined.
    void embedded_rows() {
        const std::span<const std::uint8_t> stream =
            source_.read(report_.embedded_offset, report_.embedded_length);
        // Rows from the stream count as wholly defined, so the marks are set once for all of them.
        std::fill(defined_.begin(), defined_.end(), 1);
        const std::int64_t done = decode_embedded(
            embedded_format(report_), stream,
            [&](std::int64_t y, std::span<const std::uint8_t> rgba) {
                // The smaller length is copied, so a row longer than the planned width cannot run
                // past the buffer.
                std::memcpy(rgba_bytes(), rgba.data(), std::min(rgba.size(), 4 * width_));
                hand_over(y, 0);
            });
        std::fill(defined_.begin(), defined_.end(), 0);
        std::fill(rgba_.begin(), rgba_.end(), kUndefinedWord);
        // If 60 of 100 rows came out, rows 60 to 99 are handed over blank, each adding its full
        // width to the undefined pixels.
        for (std::int64_t y = done; y < plan_.rows; ++y) hand_over(y, plan_.width);
    }

    // Run-length or Huffman 1D codes; the walker hands each row to row_done.
    void coded_rows() {
        // The walker writes through these pointers for the whole picture. They stay good because
        // row_done refills the vectors and never resizes them.
        const EncodedRow row{indices_.data(), rgba_.data(), defined_.data(), origins_.data()};
        if (form_.coding == PixelCoding::huffman) {
            walk_huffman(source_, plan_.pixel_offset, file_size_, plan_.width, plan_.rows, row,
                         *this, report_.faults);
            return;
        }
        walk_rle(source_, plan_.pixel_offset, form_, plan_.width, plan_.rows, row, *this,
                 report_.faults);
        // hand_over has summed this count during the walk, so it can be asked only afterwards.
        // Skipped pixels have no code of their own to point at, hence the offset where the pixel
        // data starts.
        if (report_.undefined_pixels > 0) {
            report_.faults.note(DecodeFaultKind::rle_pixels_undefined, plan_.pixel_offset);
        }
    }

    void stored_rows() {
        // The last stored row's pixels, without its padding (< 2^63: checked).
        const std::int64_t end = plan_.pixel_offset + plan_.stride * (plan_.rows - 1) +
                                 bmp::row_pixel_bytes(plan_.width, plan_.bits);
        // A cut is noted once for the picture, at the end of the file; stored_row then copes with
        // whatever bytes each row still has.
        if (end > file_size_) report_.faults.note(DecodeFaultKind::pixels_cut, file_size_);
        for (std::int64_t s = 0; s < plan_.rows; ++s) stored_row(s);
    }

    // Decodes the pixels the file holds completely and hands the rest of the row over as
    // undefined. A row wholly past the end takes the same path with no pixels.
    void stored_row(std::int64_t s) {
        const std::int64_t start = plan_.pixel_offset + s * plan_.stride;
        const std::int64_t row_bytes = bmp::row_pixel_bytes(plan_.width, plan_.bits);
        const std::span<const std::uint8_t> stored = source_.read(start, row_bytes);
        const auto there = static_cast<std::int64_t>(stored.size());
        // Pixels whose bits all lie inside the file.
        const std::int64_t whole = std::min(plan_.width, there * 8 / plan_.bits);
        // At 24 bits, 10 remaining bytes give 80 / 24 = 3 pixels, and the tenth byte is left out.
        const auto n = static_cast<std::size_t>(whole);
        mark_defined(whole);
        // The view may still refer to the row before; once it is empty, indices() falls back to
        // indices_.
        indices_view_ = {};
        const StoredPixels pixels{stored.data(), n, start};
        plain_row(pixels, whole);
        // Stored rows are not cleared after use as coded rows are, so without this the cut part
        // would show colours of the row before.
        if (whole < plan_.width && rgba_wanted_) {
            std::fill(rgba_.begin() + static_cast<std::ptrdiff_t>(n), rgba_.end(), kUndefinedWord);
        }
        stored_view_ = stored.first(std::min(stored.size(), n * plan_.bits / 8));
        hand_over(s, plan_.width - whole);
        // The bytes belong to this row's read alone, so the view ends with the hand-over.
        stored_view_ = {};
    }

    // The `whole` pixels of a plain row, by the way their channels are laid out.
    void plain_row(const StoredPixels& pixels, std::int64_t whole) {
        switch (form_.channels) {
            case ChannelLayout::palette_index:
                indexed_row(pixels, whole == plan_.width);
                break;
            case ChannelLayout::bgr8:
                bgr24_row(pixels.bytes, pixels.count, rgba_);
                break;
            case ChannelLayout::bit_masks:
                // The call is made even when no colours are wanted, then with a null output,
                // because faults are noted through it.
                masked_row(plan_.masks, plan_.bits, pixels, rgba_wanted_ ? rgba_.data() : nullptr,
                           report_.faults);
                if (alpha_) alpha_->add(pixels, plan_.bits);
                break;
            case ChannelLayout::bgra16_linear: {
                const std::int64_t outside = rgba64_row(pixels.bytes, pixels.count, rgba_);
                if (outside >= 0) {
                    // `outside` is a pixel's place in the row and a pixel takes 8 bytes, so place
                    // 3 lies 24 bytes into the row.
                    report_.faults.note(DecodeFaultKind::channel_outside_range,
                                        pixels.offset + outside * 8);
                }
                break;
            }
            case ChannelLayout::none:
            case ChannelLayout::stream:
                break;
        }
    }

    // Marks the first `whole` pixels defined. Rows of a whole file are alike:
    // the marks change only where the file ends.
    void mark_defined(std::int64_t whole) {
        // The prefix starts at -1, so the first row sets the marks even if it has 0 whole pixels.
        // The shortcut holds only while nothing else writes defined_ between stored rows.
        if (whole == defined_prefix_) return;
        std::fill(defined_.begin(), defined_.begin() + whole, 1);
        std::fill(defined_.begin() + whole, defined_.end(), 0);
        defined_prefix_ = whole;
    }

    void indexed_row(const StoredPixels& pixels, bool all_defined) {
        // The view must be set before colour_indices runs, which gets its indices through
        // indices().
        indices_view_ = stored_indices(pixels.bytes, pixels.count, plan_.bits, indices_);
        const int bits = plan_.bits;
        // This is the byte in which pixel x starts: at 4 bits, pixel 5 starts 20 bits in, in byte
        // 2 of the row.
        colour_indices(all_defined, [&](std::int64_t x) { return pixels.offset + x * bits / 8; });
    }

    std::uint8_t* rgba_bytes() { return reinterpret_cast<std::uint8_t*>(rgba_.data()); }

    std::span<const std::uint8_t> indices() const {
        return indices_view_.empty() ? std::span<const std::uint8_t>(indices_) : indices_view_;
    }

    // RGBA of an indexed row; counts and notes indices past the table.
    // `origin(x)` gives the file offset of pixel x, asked only for faults.
    template <typename Origin>
    void colour_indices(bool all_defined, Origin origin) {
        // The report keeps the first fault of a kind, so the column matters only until one is
        // noted. The pixel count goes on for every row.
        const bool first_wanted = !report_.faults.has(DecodeFaultKind::index_past_table);
        const PastTable past =
            colour_indexed_row(plan_, {indices(), defined_, all_defined, rgba_}, first_wanted);
        report_.out_of_range_pixels += past.pixels;
        if (past.first_column >= 0) {
            report_.faults.note(DecodeFaultKind::index_past_table, origin(past.first_column));
        }
    }

    // Coded, embedded and stored rows all leave through here, which keeps the sum of undefined
    // pixels in one place. Spans that do not apply stay empty, and ImageTarget tells direct colour
    // from indexed by the empty indices.
    void hand_over(std::int64_t stored, std::int64_t undefined) {
        report_.undefined_pixels += undefined;
        DecodedRow row;
        row.y = plan_.picture_row(stored);
        if (rgba_wanted_) row.rgba = {rgba_bytes(), 4 * width_};
        if (form_.indexed) {
            row.indices = indices();
            row.palette = {reinterpret_cast<const std::uint8_t*>(plan_.palette.data()),
                           4 * plan_.palette.size()};
        }
        row.undefined = undefined;
        row.defined = defined_;
        if (form_.coded()) row.rle_origins = origins_;
        row.stored = stored_view_;
        target_.take(row);
    }

    // Members are initialised in this order, and it matters: rgba_wanted_ reads form_, and the
    // size of rgba_ depends on form_, rgba_wanted_ and width_.
    const PixelFormTraits& form_;
    bool rgba_wanted_;
    ByteSource& source_;
    std::int64_t file_size_;
    const DecodePlan& plan_;
    DecodeReport& report_;
    RowTarget& target_;
    std::size_t width_;
    std::vector<std::uint32_t> rgba_;  // one word per pixel: red, green, blue, alpha bytes
    std::vector<std::uint8_t> defined_;
    std::vector<std::uint8_t> indices_;
    std::span<const std::uint8_t> indices_view_;
    std::vector<std::int64_t> origins_;
    std::int64_t defined_prefix_ = -1;   // uncompressed rows: defined_ holds this many 1s, then 0s
    std::optional<AlphaCounter> alpha_;  // 16- and 32-bit rows
    std::span<const std::uint8_t> stored_view_;  // the stored row being handed over
};

// Plans, runs the rows into `target`, and finishes the report.
template <typename Prepare>
void decode_into(ByteSource& source, DecodeReport& report, RowTarget& target, Prepare prepare,
                 RowColours colours = RowColours::rgba, std::int64_t element = kFirstBitmap) {
    const std::optional<DecodePlan> plan = plan_decode(source, report, element);
    // Set with or without a plan, so the report of a file that gives no picture also tells what
    // its layout declares about alpha.
    report.alpha = alpha_declaration(report.layout);
    if (plan) {
        // The caller's buffers have to exist before the first row arrives, and their sizes are
        // known only from the plan.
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
    // A reference, not a copy: the target lives only as long as the decoding call that was given
    // the callback.
    const std::function<void(const DecodedRow&)>& callback_;
};

// Keeps the rows: indices (and the palette) of indexed pictures, RGBA of
// others, undefined pixels as bits, run-length origins.
class ImageTarget final : public RowTarget {
  public:
    ImageTarget(DecodedImage& image, const std::function<void(const DecodedRow&)>* also)
        : image_(image), also_(also) {}
    void take(const DecodedRow& row) override {
        // The place comes from the row's own number, not from the order of arrival, so bottom-up
        // files fill the arrays from the end.
        const auto at = static_cast<std::size_t>(row.y * image_.width);
        if (!row.indices.empty()) {
            std::copy(row.indices.begin(), row.indices.end(), image_.indices.begin() + at);
            // Each row carries the same palette, so one copy is enough.
            if (!palette_kept_) {
                std::memcpy(image_.palette.data(), row.palette.data(),
                            std::min(row.palette.size(), sizeof image_.palette));
                palette_kept_ = true;
            }
        } else {
            std::copy(row.rgba.begin(), row.rgba.end(), image_.rgba.begin() + 4 * at);
        }
        if (row.undefined > 0) mark_undefined(row.defined, at);
        // The image has no origins array when the caller did not ask for one, although the rows
        // still bring theirs.
        if (!row.rle_origins.empty() && !image_.rle_origins.empty()) {
            std::copy(row.rle_origins.begin(), row.rle_origins.end(),
                      image_.rle_origins.begin() + at);
        }
        if (also_ != nullptr) (*also_)(row);
    }

  private:
    void mark_undefined(std::span<const std::uint8_t> defined, std::size_t at) {
        // The bits are made only for a picture that has undefined pixels.
        if (image_.undefined.empty()) {
            // Rounded up to whole words: 65 pixels take (65 + 63) / 64 = 2. pixel_count() is 0
            // until the report says decoded, so that must be set before any row comes.
            image_.undefined = LargeArray<std::uint64_t>((image_.pixel_count() + 63) / 64);
        }
        std::uint64_t* words = image_.undefined.data();
        for (std::size_t x = 0; x < defined.size(); ++x) {
            const std::size_t i = at + x;
            // Pixel 70 is bit 6 of word 1.
            if (defined[x] == 0) words[i / 64] |= std::uint64_t{1} << (i % 64);
        }
    }

    DecodedImage& image_;
    const std::function<void(const DecodedRow&)>* also_;
    bool palette_kept_ = false;
};

DecodedImage decode_kept(std::span<const std::uint8_t> bytes,
                         const std::function<void(const DecodedRow&)>* also,
                         std::int64_t element = kFirstBitmap, bool keep_origins = true) {
    // The image is its own report: planning writes the width and the decoded flag into it, and
    // ImageTarget reads them back while placing rows.
    DecodedImage image;
    ImageTarget target(image, also);
    SpanSource source(bytes);
    decode_into(
        source, image, target,
        [&](const DecodePlan& plan) {
            // The plan keeps width x rows within what the file justifies.
            const auto pixels = static_cast<std::size_t>(plan.width * plan.rows);
            // Only one of the two arrays is made. This must agree with the indices_if_indexed
            // passed below, under which indexed rows come without RGBA.
            if (plan.indexed()) {
                image.indices = LargeArray<std::uint8_t>(pixels);
            } else {
                image.rgba = LargeArray<std::uint8_t>(4 * pixels);
            }
            if (plan.coded() && keep_origins) {
                image.rle_origins = LargeArray<std::int64_t>(pixels);
            }
        },
        RowColours::indices_if_indexed, element);
    return image;
}

// Hands the rows to whichever callback the reader is asked with.
class ForwardingTarget final : public RowTarget {
  public:
    // The pointer must be set before a row is decoded; read_row does so around each call.
    void take(const DecodedRow& row) override { (*callback_)(row); }
    const std::function<void(const DecodedRow&)>* callback_ = nullptr;
};

bool plain_rows_inside(const DecodePlan& plan, std::int64_t file_size) {
    if (!plan.traits().plain()) return false;
    // The plan keeps the rows' bytes within 2^62.
    const std::int64_t end = plan.pixel_offset + plan.stride * (plan.rows - 1) +
                             bmp::row_pixel_bytes(plan.width, plan.bits);
    return plan.rows > 0 && plan.width > 0 && end <= file_size;
}

}  // namespace

// The decoder refers to the three members before it, so it is declared last and destroyed first.
// Keeping them together on the heap gives them addresses that do not change.
struct StoredRowReader::Rows {
    DecodeReport report;
    std::optional<DecodePlan> plan;
    ForwardingTarget target;
    std::optional<RowDecoder> decoder;
};

StoredRowReader::StoredRowReader(ByteSource& source, RowColours colours)
    : rows_(std::make_unique<Rows>()) {
    rows_->plan = plan_decode(source, rows_->report, kFirstBitmap);
    rows_->report.alpha = alpha_declaration(rows_->report.layout);
    if (!rows_->plan || !plain_rows_inside(*rows_->plan, source.size())) {
        // A plan may exist for a picture this reader cannot serve. Dropping it makes palette()
        // return the empty table, and decoded is taken back to match readable().
        rows_->plan.reset();
        rows_->report.decoded = false;
        return;
    }
    // Made only once the plan is final, since the decoder keeps a reference to the value inside
    // the optional.
    rows_->decoder.emplace(source, *rows_->plan, rows_->report, rows_->target, colours);
}

// Defined here because unique_ptr needs the complete Rows to delete it, and the header only
// declares that type.
StoredRowReader::~StoredRowReader() = default;

const DecodeReport& StoredRowReader::report() const {
    return rows_->report;
}

bool StoredRowReader::readable() const {
    return rows_->decoder.has_value();
}

const std::array<std::uint32_t, 256>& StoredRowReader::palette() const {
    // Static, because the function returns a reference that must stay valid after it ends.
    static const std::array<std::uint32_t, 256> kNone{};
    return rows_->plan ? rows_->plan->palette : kNone;
}

void StoredRowReader::read_row(std::int64_t y, const std::function<void(const DecodedRow&)>& row) {
    // A row outside the picture is passed over without a call to `row`.
    if (!readable() || y < 0 || y >= rows_->plan->rows) return;
    rows_->target.callback_ = &row;
    // hand_over uses picture_row to get from stored to picture rows, and here it serves the other
    // way. That needs a mapping that is its own inverse, as a flip is: of 10 rows, 2 goes to 7 and
    // 7 to 2.
    rows_->decoder->decode_stored_row(rows_->plan->picture_row(y));
    // The callback belongs to the caller and may be gone after this call, so its address is not
    // kept.
    rows_->target.callback_ = nullptr;
}

DecodedImage decode_bmp(std::span<const std::uint8_t> bytes) {
    return decode_kept(bytes, nullptr);
}

DecodedImage decode_bmp(std::span<const std::uint8_t> bytes,
                        const std::function<void(const DecodedRow&)>& also) {
    return decode_kept(bytes, &also);
}

DecodedImage decode_bmp_pixels(std::span<const std::uint8_t> bytes, std::int64_t element) {
    return decode_kept(bytes, nullptr, element, false);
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
        source, report, target, [&](const DecodePlan&) { start(report); }, colours, element);
    return report;
}

DecodeReport plan_bmp(ByteSource& source, std::int64_t element) {
    DecodeReport report;
    // The plan is dropped, as the facts it leaves in the report are all that is wanted.
    plan_decode(source, report, element);
    return report;
}

}  // namespace pelscan
