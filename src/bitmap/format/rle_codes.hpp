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

// Reads the codes that start at `start` one after the other, a window of the
// file at a time, never outside it.
class RleCodeReader {
  public:
    // `pixel_bits`: 4, 8 or 24; `code_unit`: the bytes of a run's value.
    RleCodeReader(ByteSource& source, std::int64_t start, int pixel_bits, int code_unit);

    // The code at the reader's place; the reader moves past it.
    RleCode next();
    // Where the next code starts.
    std::int64_t place() const { return place_; }
    // Byte `offset` of the code last read, which lies in the file.
    std::uint8_t byte(std::int64_t offset) const {
        return window_[static_cast<std::size_t>(offset - window_start_)];
    }

  private:
    void hold(std::int64_t p);

    ByteSource& source_;
    std::int64_t place_;
    int pixel_bits_;
    int code_unit_;
    std::int64_t longest_;
    std::span<const std::uint8_t> window_;
    std::int64_t window_start_ = 0;
};

}  // namespace pelscan

namespace pelscan {

// The code, of the codes that start at `start`, that holds byte `offset`:
// kind none when the codes (or the file) end before it.
RleCode rle_code_holding(ByteSource& source, std::int64_t start, int pixel_bits, int code_unit,
                         std::int64_t offset);

}  // namespace pelscan
