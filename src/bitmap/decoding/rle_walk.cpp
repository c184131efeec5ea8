#include "bitmap/decoding/rle_walk.hpp"

#include <algorithm>
#include <cstring>

#include "bitmap/format/bmp_format.hpp"

namespace pelscan {

namespace {

// The RLE codes: a pair (count, value); a count of 0 makes the value an escape.
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;  // followed by a right and an up (forward) step

// The longest code: a literal run of 255 bytes after its two, padded to even.
constexpr std::int64_t kLongestCode = 2 + 255 + 1;
// The codes are read this many bytes at a time.
constexpr std::int64_t kWindow = std::int64_t{64} * 1024;

class Walker {
  public:
    Walker(ByteSource& source, bool four_bit, std::int64_t width, std::int64_t rows,
           const EncodedRow& row, EncodedRowSink& sink, DecodeFaults& faults)
        : source_(source),
          four_bit_(four_bit),
          width_(width),
          rows_(rows),
          padded_width_(bmp::row_stride(width, four_bit ? 4 : 8) * (four_bit ? 2 : 1)),
          row_(row),
          sink_(sink),
          faults_(faults) {}

    void walk(std::int64_t start) {
        std::int64_t p = start;
        while (true) {
            // Where the bytes in hand end: past any code that starts at p,
            // unless the file ends first.
            const std::int64_t end = window_from(p);
            // A code needs two bytes.
            if (p < 0 || p > end - 2) {
                faults_.note(DecodeFaultKind::rle_end_missing);
                break;
            }
            const std::uint8_t count = at(p);
            const std::uint8_t value = at(p + 1);
            if (count > 0) {
                run(p, count, value);
                p += 2;
                continue;
            }
            if (value == kEndOfLine) {
                next_rows(1);
                x_ = 0;
                p += 2;
            } else if (value == kEndOfBitmap) {
                break;
            } else if (value == kDelta) {
                // The two steps need two more bytes.
                if (p > end - 4) {
                    faults_.note(DecodeFaultKind::rle_end_missing);
                    break;
                }
                const std::uint8_t dx = at(p + 2);
                const std::uint8_t dy = at(p + 3);
                // A reader that follows such a delta unchecked writes outside its picture.
                if ((dy > 0 && y_ + dy >= rows_) || (dx > 0 && x_ + dx > width_)) {
                    faults_.note(DecodeFaultKind::rle_delta_outside, p);
                }
                next_rows(dy);
                x_ += dx;
                p += 4;
            } else {
                // `value` literal pixels, their bytes padded to an even count.
                const std::int64_t bytes = four_bit_ ? (value + 1) / 2 : value;
                const std::int64_t there = std::min(bytes, end - (p + 2));
                const std::int64_t pixels =
                    std::min<std::int64_t>(value, four_bit_ ? 2 * there : there);
                literal(p, pixels);
                if (pixels < value) {
                    faults_.note(DecodeFaultKind::rle_end_missing);
                    break;
                }
                p += 2 + (bytes + 1) / 2 * 2;
            }
        }
        // The row the codes stopped in, and every row after it.
        next_rows(rows_ - y_);
    }

  private:
    // Makes the window hold the bytes of any code that starts at `p` (as far
    // as the file goes) and returns where the bytes in hand end.
    std::int64_t window_from(std::int64_t p) {
        const std::int64_t held_end = window_start_ + static_cast<std::int64_t>(window_.size());
        if (p < window_start_ || (p + kLongestCode > held_end && held_end < source_.size())) {
            window_ = source_.read(p, kWindow);
            window_start_ = p;
        }
        return window_start_ + static_cast<std::int64_t>(window_.size());
    }

    // A byte the window holds.
    std::uint8_t at(std::int64_t offset) const {
        return window_[static_cast<std::size_t>(offset - window_start_)];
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

    void run(std::int64_t code_at, std::int64_t n, std::uint8_t value) {
        const std::int64_t in = inside(code_at, n);
        if (in > 0) {
            const auto at = static_cast<std::size_t>(x_);
            if (four_bit_) {
                const std::uint8_t pair[2] = {static_cast<std::uint8_t>(value >> 4),
                                              static_cast<std::uint8_t>(value & 0x0F)};
                for (std::int64_t k = 0; k < in; ++k) row_.indices[at + k] = pair[k & 1];
            } else {
                std::memset(row_.indices + at, value, static_cast<std::size_t>(in));
            }
            std::memset(row_.defined + at, 1, static_cast<std::size_t>(in));
            std::fill_n(row_.origins + at, in, code_at);
            defined_ += in;
        }
        x_ += n;
    }

    void literal(std::int64_t code_at, std::int64_t n) {
        const std::int64_t in = inside(code_at, n);
        const auto x = static_cast<std::size_t>(std::min(x_, width_));
        const std::int64_t first = code_at + 2;
        for (std::int64_t k = 0; k < in; ++k) {
            const std::int64_t byte_at = first + (four_bit_ ? k / 2 : k);
            const std::uint8_t byte = at(byte_at);
            row_.indices[x + k] =
                four_bit_ ? static_cast<std::uint8_t>((k & 1) ? byte & 0x0F : byte >> 4) : byte;
            row_.defined[x + k] = 1;
            row_.origins[x + k] = byte_at;
        }
        defined_ += in;
        x_ += n;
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

    ByteSource& source_;
    std::span<const std::uint8_t> window_;
    std::int64_t window_start_ = 0;
    bool four_bit_;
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

void walk_rle(ByteSource& source, std::int64_t start, bool four_bit, std::int64_t width,
              std::int64_t rows, const EncodedRow& row, EncodedRowSink& sink,
              DecodeFaults& faults) {
    Walker walker(source, four_bit, width, rows, row, sink, faults);
    walker.walk(start);
}

RleCode rle_code_holding(std::span<const std::uint8_t> bytes, std::int64_t start, bool four_bit,
                         std::int64_t offset) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    std::int64_t p = start;
    while (p >= 0 && p + 2 <= size && p <= offset) {
        const std::uint8_t count = bytes[static_cast<std::size_t>(p)];
        const std::uint8_t value = bytes[static_cast<std::size_t>(p) + 1];
        std::int64_t length = 2;
        if (count == 0 && value == kEndOfBitmap) {
            return offset < p + 2 ? RleCode{p, 2} : RleCode{};
        }
        if (count == 0 && value == kDelta) {
            length = 4;
        } else if (count == 0 && value != kEndOfLine) {
            const std::int64_t literal = four_bit ? (value + 1) / 2 : value;
            length = 2 + (literal + 1) / 2 * 2;
        }
        if (offset < p + length) return {p, std::min(length, size - p)};
        p += length;
    }
    return {};
}

}  // namespace pelscan
