#include "bitmap/decoding/rle_walk.hpp"

#include <algorithm>
#include <cstring>

#include "bitmap/decoding/rgba_word.hpp"
#include "bitmap/format/bmp_format.hpp"
#include "bitmap/format/rle_codes.hpp"

namespace pelscan {

namespace {

// One loop for every width of run-length pixel; the width is a template
// argument so that each one's inner loops know it.
template <int kPixelBits>
class Walker {
  public:
    Walker(ByteSource& source, std::int64_t start, std::int64_t width, std::int64_t rows,
           const EncodedRow& row, EncodedRowSink& sink, DecodeFaults& faults)
        : codes_(source, start),
          width_(width),
          rows_(rows),
          padded_width_(bmp::row_stride(width, kPixelBits) * 8 / kPixelBits),
          row_(row),
          sink_(sink),
          faults_(faults) {}

    void walk() {
        while (step()) {
        }
        // The row the codes stopped in, and every row after it.
        next_rows(rows_ - y_);
    }

  private:
    // Follows one code; false once the codes end.
    bool step() {
        const RleCode code = codes_.next();
        if (code.kind == RleCodeKind::run && code.whole()) {  // most codes
            run(code);
            return true;
        }
        switch (code.kind) {
            case RleCodeKind::literal:
                return literal(code);
            case RleCodeKind::end_of_line:
                next_rows(1);
                x_ = 0;
                return true;
            case RleCodeKind::delta:
                if (!code.whole()) break;
                delta(code);
                return true;
            case RleCodeKind::end_of_bitmap:
                return false;
            case RleCodeKind::run:  // cut short by the end of the file
            case RleCodeKind::none:
                break;
        }
        faults_.note(DecodeFaultKind::rle_end_missing);
        return false;
    }

    void delta(const RleCode& code) {
        // A reader that follows such a delta unchecked writes outside its picture.
        if ((code.dy > 0 && y_ + code.dy >= rows_) || (code.dx > 0 && x_ + code.dx > width_)) {
            faults_.note(DecodeFaultKind::rle_delta_outside, code.start);
        }
        next_rows(code.dy);
        x_ += code.dx;
    }

    // How many of `n` pixels from the current place fall inside the picture;
    // notes an overrun when not all of them do.
    std::int64_t inside(std::int64_t code_at, std::int64_t n) {
        const std::int64_t in = y_ < rows_ ? std::clamp<std::int64_t>(width_ - x_, 0, n) : 0;
        if (in < n) note_past_width(code_at, n);
        return in;
    }

    // Some writers encode every row up to its 4-byte stride, into the
    // padding columns: a lesser fault than writing past the stride or the rows.
    void note_past_width(std::int64_t code_at, std::int64_t n) {
        const bool in_padding = y_ < rows_ && x_ + n <= padded_width_;
        faults_.note(
            in_padding ? DecodeFaultKind::rle_run_into_padding : DecodeFaultKind::rle_overrun,
            code_at);
    }

    // The colour of the blue, green, red triple at `at`.
    std::uint32_t triple(std::int64_t at) const {
        return rgba_word(codes_.byte(at + 2), codes_.byte(at + 1), codes_.byte(at), 255);
    }

    void run(const RleCode& code) {
        const std::int64_t n = code.pixels;
        const std::int64_t in = inside(code.start, n);
        if (in > 0) {
            const auto at = static_cast<std::size_t>(x_);
            const std::uint8_t value = codes_.byte(code.start + 1);
            if constexpr (kPixelBits == 24) {
                std::fill_n(row_.colours + at, in, triple(code.start + 1));
            } else if constexpr (kPixelBits == 4) {
                // Two pixels take turns: the first in the high nibble.
                const auto high = static_cast<std::uint8_t>(value >> 4);
                const auto low = static_cast<std::uint8_t>(value & 0x0F);
                std::uint8_t* out = row_.indices + at;
                std::int64_t k = 0;
                for (; k + 1 < in; k += 2) {
                    out[k] = high;
                    out[k + 1] = low;
                }
                if (k < in) out[k] = high;
            } else {
                std::memset(row_.indices + at, value, static_cast<std::size_t>(in));
            }
            mark(at, in, code.start);
            defined_ += in;
        }
        x_ += n;
    }

    // Marks `n` pixels from `at` defined, made by the code at `origin`.
    void mark(std::size_t at, std::int64_t n, std::int64_t origin) {
        std::memset(row_.defined + at, 1, static_cast<std::size_t>(n));
        std::fill_n(row_.origins + at, n, origin);
    }

    // The pixels of a literal that lie in the file; false when it is cut short.
    bool literal(const RleCode& code) {
        const std::int64_t there =
            std::min<std::int64_t>(code.pixels, code.literal_data_available() * 8 / kPixelBits);
        const std::int64_t in = inside(code.start, there);
        const auto x = static_cast<std::size_t>(std::min(x_, width_));
        const std::int64_t first = code.start + 2;
        const std::uint8_t* data = codes_.bytes_from(first);
        for (std::int64_t k = 0; k < in; ++k) {
            const std::int64_t at = k * kPixelBits / 8;
            if constexpr (kPixelBits == 24) {
                row_.colours[x + k] = rgba_word(data[at + 2], data[at + 1], data[at], 255);
            } else if constexpr (kPixelBits == 4) {
                row_.indices[x + k] =
                    static_cast<std::uint8_t>((k & 1) ? data[at] & 0x0F : data[at] >> 4);
            } else {
                row_.indices[x + k] = data[at];
            }
            row_.origins[x + k] = first + at;
        }
        std::memset(row_.defined + x, 1, static_cast<std::size_t>(in));
        defined_ += in;
        x_ += there;
        if (there < code.pixels) {
            faults_.note(DecodeFaultKind::rle_end_missing);
            return false;
        }
        return true;
    }

    // Hands over the current row and the `n - 1` after it, and moves `n` rows on.
    void next_rows(std::int64_t n) {
        for (std::int64_t k = 0; k < n && y_ < rows_; ++k) {
            sink_.row_done(y_, defined_);
            defined_ = 0;
            ++y_;
        }
        if (y_ >= rows_) {
            y_ = rows_;  // past the last row: writes from here on are overruns
        }
    }

    RleCodeReader<kPixelBits> codes_;
    std::int64_t width_;
    std::int64_t rows_;
    std::int64_t padded_width_;  // pixels a row's stride could hold
    EncodedRow row_;
    EncodedRowSink& sink_;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
    std::int64_t defined_ = 0;
    DecodeFaults& faults_;
};

}  // namespace

void walk_rle(ByteSource& source, std::int64_t start, const PixelFormTraits& form,
              std::int64_t width, std::int64_t rows, const EncodedRow& row, EncodedRowSink& sink,
              DecodeFaults& faults) {
    switch (form.pixel_bits) {
        case 4:
            Walker<4>(source, start, width, rows, row, sink, faults).walk();
            break;
        case 8:
            Walker<8>(source, start, width, rows, row, sink, faults).walk();
            break;
        case 24:
            Walker<24>(source, start, width, rows, row, sink, faults).walk();
            break;
        default:
            break;  // no run-length codes of other widths
    }
}

}  // namespace pelscan
