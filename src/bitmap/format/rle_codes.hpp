#pragma once

#include <cstdint>
#include <span>

#include "bitmap/files/byte_source.hpp"

namespace pelscan {

// Run-length codes (RLE4, RLE8 and OS/2 RLE24), named and read in one place
// for the decoder, the structure window, the byte map and the encoder.
//
// A code starts with a count. A count above 0 repeats the value after it: one
// byte (an 8-bit index, or two 4-bit indices taking turns) or one blue, green,
// red triple. A count of 0 makes the next byte an escape: end of line, end of
// bitmap, a delta (two more bytes, right and up), or a literal of that many
// pixels, their bytes padded to an even length.
namespace rle {
inline constexpr std::uint8_t kEscape = 0;
inline constexpr std::uint8_t kEndOfLine = 0;
inline constexpr std::uint8_t kEndOfBitmap = 1;
inline constexpr std::uint8_t kDelta = 2;
inline constexpr int kLongestRun = 255;
// The shortest literal: escapes 0, 1 and 2 are other codes.
inline constexpr int kShortestLiteral = 3;
static_assert(kEndOfLine < kShortestLiteral && kEndOfBitmap < kShortestLiteral &&
              kDelta < kShortestLiteral);

// Bytes of a literal of `pixels` pixels of `pixel_bits` bits: the escape and
// count, the pixels, and the padding.
constexpr std::int64_t literal_length(std::int64_t pixels, int pixel_bits) {
    const std::int64_t data = (pixels * pixel_bits + 7) / 8;
    return 2 + data + data % 2;
}

// Bytes of a repeating code: the count and one value.
constexpr std::int64_t run_length(int code_unit) {
    return 1 + code_unit;
}
}  // namespace rle

enum class RleCodeKind {
    run,
    literal,
    end_of_line,
    end_of_bitmap,
    delta,
    none,  // fewer than two bytes left: no code starts here
};

struct RleCode {
    RleCodeKind kind = RleCodeKind::none;
    std::int64_t start = 0;
    std::int64_t length = 0;     // the whole code, a literal's pixels and padding included
    std::int64_t available = 0;  // of those, the bytes inside the file
    int pixels = 0;              // pixels a run or literal makes
    int dx = 0;                  // a delta's steps right and up (forward)
    int dy = 0;
    bool whole() const { return available >= length; }
    // Bytes of a literal's pixel data inside the file.
    std::int64_t literal_data_available() const { return available > 2 ? available - 2 : 0; }
};

// The bytes of the codes in hand: a window of the file, moved on as the
// codes are read.
class RleWindow {
  public:
    // Byte `offset` of a code read last, which lies in the file.
    std::uint8_t byte(std::int64_t offset) const { return *bytes_from(offset); }
    // The bytes from `offset` on, as far as the code read last lies in the file.
    const std::uint8_t* bytes_from(std::int64_t offset) const {
        return window_.data() + (offset - window_start_);
    }

  protected:
    RleWindow(ByteSource& source, std::int64_t longest) : source_(source), longest_(longest) {}
    // Makes the window hold the bytes of any code that starts at `p`.
    void hold_from(std::int64_t p) {
        if (p < window_start_ || p + longest_ > window_end_) hold(p);
    }
    std::int64_t window_end() const { return window_end_; }

  private:
    // Inline, as the whole reader is: a reader whose address reaches no other
    // function keeps its place and window in registers while it walks.
    void hold(std::int64_t p) {
        if (p >= window_start_ && window_end_ >= source_.size()) return;  // the file's end is held
        window_ = source_.read(p, longest_ > kWindow ? longest_ : kWindow);
        window_start_ = p;
        window_end_ = p + static_cast<std::int64_t>(window_.size());
    }

    // The codes are read this many bytes at a time.
    static constexpr std::int64_t kWindow = std::int64_t{64} * 1024;

    ByteSource& source_;
    std::int64_t longest_;
    std::span<const std::uint8_t> window_;
    std::int64_t window_start_ = 0;
    std::int64_t window_end_ = 0;
};

// Reads the codes of `kPixelBits`-bit pixels (4, 8 or 24) that start at
// `start` one after the other, a window of the file at a time, never outside
// it. The width is a template argument: the decoder reads every code through
// here, and each width's lengths are then known at compile time.
template <int kPixelBits>
class RleCodeReader : public RleWindow {
  public:
    static_assert(kPixelBits == 4 || kPixelBits == 8 || kPixelBits == 24);
    // The bytes of a run's value: two 4-bit pixels share one.
    static constexpr int kCodeUnit = (kPixelBits + 7) / 8;

    RleCodeReader(ByteSource& source, std::int64_t start)
        : RleWindow(source, rle::literal_length(rle::kLongestRun, kPixelBits)), place_(start) {}

    // The code at the reader's place; the reader moves past it.
    RleCode next() {
        RleCode code;
        const std::int64_t p = place_;
        code.start = p;
        hold_from(p);  // a place before the file holds nothing
        const std::int64_t end = window_end();
        if (p > end - 2) return code;
        const std::uint8_t count = byte(p);
        const std::uint8_t value = byte(p + 1);
        if (count > 0) {
            // Runs come first: most codes are runs.
            code.kind = RleCodeKind::run;
            code.pixels = count;
            code.length = rle::run_length(kCodeUnit);
            code.available = code.length < end - p ? code.length : end - p;
            place_ = p + code.length;
            return code;
        }
        if (value >= rle::kShortestLiteral) {
            code.kind = RleCodeKind::literal;
            code.pixels = value;
            code.length = rle::literal_length(value, kPixelBits);
        } else if (value == rle::kDelta) {
            code.kind = RleCodeKind::delta;
            code.length = 4;
            if (p + 4 <= end) {
                code.dx = byte(p + 2);
                code.dy = byte(p + 3);
            }
        } else {
            code.kind =
                value == rle::kEndOfLine ? RleCodeKind::end_of_line : RleCodeKind::end_of_bitmap;
            code.length = 2;
        }
        code.available = code.length < end - p ? code.length : end - p;
        place_ = p + code.length;
        return code;
    }
    // Where the next code starts.
    std::int64_t place() const { return place_; }

  private:
    std::int64_t place_;
};

// Calls `read` with the reader of the codes of `pixel_bits`-bit pixels that
// start at `start`; false, without a call, for a width no codes have.
template <typename Read>
bool read_rle_codes(ByteSource& source, std::int64_t start, int pixel_bits, Read&& read) {
    switch (pixel_bits) {
        case 4: {
            RleCodeReader<4> codes(source, start);
            read(codes);
            return true;
        }
        case 8: {
            RleCodeReader<8> codes(source, start);
            read(codes);
            return true;
        }
        case 24: {
            RleCodeReader<24> codes(source, start);
            read(codes);
            return true;
        }
        default:
            return false;
    }
}

// The code, of the codes that start at `start`, that holds byte `offset`:
// kind none when the codes (or the file) end before it.
RleCode rle_code_holding(ByteSource& source, std::int64_t start, int pixel_bits,
                         std::int64_t offset);

}  // namespace pelscan
