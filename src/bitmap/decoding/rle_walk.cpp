#include "bitmap/decoding/rle_walk.hpp"

#include <algorithm>
#include <cstring>

#include "bitmap/decoding/rgba_word.hpp"
#include "bitmap/format/bmp_format.hpp"
#include "bitmap/format/rle_codes.hpp"

namespace pelscan {

namespace {

class Walker {
  public:
    Walker(ByteSource& source, std::int64_t start, const PixelFormTraits& form, std::int64_t width,
           std::int64_t rows, const EncodedRow& row, EncodedRowSink& sink, DecodeFaults& faults)
        : codes_(source, start, form.pixel_bits, form.code_unit),
          pixel_bits_(form.pixel_bits),
          width_(width),
          rows_(rows),
          padded_width_(bmp::row_stride(width, form.pixel_bits) * 8 / form.pixel_bits),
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
        switch (code.kind) {
            case RleCodeKind::none:
                faults_.note(DecodeFaultKind::rle_end_missing);
                return false;
            case RleCodeKind::end_of_bitmap:
                return false;
            case RleCodeKind::end_of_line:
                next_rows(1);
                x_ = 0;
                return true;
            case RleCodeKind::run:
                if (!code.whole()) {
                    faults_.note(DecodeFaultKind::rle_end_missing);
                    return false;
                }
                run(code);
                return true;
            case RleCodeKind::delta:
                if (!code.whole()) {
                    faults_.note(DecodeFaultKind::rle_end_missing);
                    return false;
                }
                delta(code);
                return true;
            case RleCodeKind::literal:
                return literal(code);
        }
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
            if (pixel_bits_ == 24) {
                std::fill_n(row_.colours + at, in, triple(code.start + 1));
            } else if (pixel_bits_ == 4) {
                const std::uint8_t pair[2] = {static_cast<std::uint8_t>(value >> 4),
                                              static_cast<std::uint8_t>(value & 0x0F)};
                for (std::int64_t k = 0; k < in; ++k) row_.indices[at + k] = pair[k & 1];
            } else {
                std::memset(row_.indices + at, value, static_cast<std::size_t>(in));
            }
            std::memset(row_.defined + at, 1, static_cast<std::size_t>(in));
            std::fill_n(row_.origins + at, in, code.start);
            defined_ += in;
        }
        x_ += n;
    }

    // The pixels of a literal that lie in the file; false when it is cut short.
    bool literal(const RleCode& code) {
        const std::int64_t there =
            std::min<std::int64_t>(code.pixels, code.literal_data_available() * 8 / pixel_bits_);
        const std::int64_t in = inside(code.start, there);
        const auto x = static_cast<std::size_t>(std::min(x_, width_));
        const std::int64_t first = code.start + 2;
        for (std::int64_t k = 0; k < in; ++k) {
            const std::int64_t byte_at = first + k * pixel_bits_ / 8;
            if (pixel_bits_ == 24) {
                row_.colours[x + k] = triple(byte_at);
            } else {
                const std::uint8_t byte = codes_.byte(byte_at);
                row_.indices[x + k] =
                    pixel_bits_ == 4 ? static_cast<std::uint8_t>((k & 1) ? byte & 0x0F : byte >> 4)
                                     : byte;
            }
            row_.defined[x + k] = 1;
            row_.origins[x + k] = byte_at;
        }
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

    RleCodeReader codes_;
    int pixel_bits_;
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
    Walker walker(source, start, form, width, rows, row, sink, faults);
    walker.walk();
}

}  // namespace pelscan
