#include "bitmap/format/rle_codes.hpp"

#include <algorithm>

namespace pelscan {

namespace {

// The codes are read this many bytes at a time.
constexpr std::int64_t kWindow = std::int64_t{64} * 1024;

}  // namespace

RleCodeReader::RleCodeReader(ByteSource& source, std::int64_t start, int pixel_bits, int code_unit)
    : source_(source),
      place_(start),
      pixel_bits_(pixel_bits),
      code_unit_(code_unit),
      longest_(std::max(rle::literal_length(rle::kLongestRun, pixel_bits), std::int64_t{4})) {}

// Makes the window hold the bytes of any code that starts at `p`, as far as
// the file goes.
void RleCodeReader::hold(std::int64_t p) {
    const std::int64_t held_end = window_start_ + static_cast<std::int64_t>(window_.size());
    if (p < window_start_ || (p + longest_ > held_end && held_end < source_.size())) {
        window_ = source_.read(p, std::max(kWindow, longest_));
        window_start_ = p;
    }
}

RleCode RleCodeReader::next() {
    RleCode code;
    const std::int64_t p = place_;
    code.start = p;
    if (p < 0) return code;
    hold(p);
    const std::int64_t end = window_start_ + static_cast<std::int64_t>(window_.size());
    if (p > end - 2) return code;
    const std::uint8_t count = byte(p);
    const std::uint8_t value = byte(p + 1);
    if (count > 0) {
        code.kind = RleCodeKind::run;
        code.pixels = count;
        code.length = rle::run_length(code_unit_);
    } else if (value == rle::kEndOfLine) {
        code.kind = RleCodeKind::end_of_line;
        code.length = 2;
    } else if (value == rle::kEndOfBitmap) {
        code.kind = RleCodeKind::end_of_bitmap;
        code.length = 2;
    } else if (value == rle::kDelta) {
        code.kind = RleCodeKind::delta;
        code.length = 4;
    } else {
        code.kind = RleCodeKind::literal;
        code.pixels = value;
        code.length = rle::literal_length(value, pixel_bits_);
    }
    code.available = std::min(code.length, end - p);
    if (code.kind == RleCodeKind::delta && code.whole()) {
        code.dx = byte(p + 2);
        code.dy = byte(p + 3);
    }
    place_ = p + code.length;
    return code;
}

}  // namespace pelscan

namespace pelscan {

RleCode rle_code_holding(ByteSource& source, std::int64_t start, int pixel_bits, int code_unit,
                         std::int64_t offset) {
    RleCodeReader reader(source, start, pixel_bits, code_unit);
    while (reader.place() >= 0 && reader.place() <= offset) {
        const RleCode code = reader.next();
        if (code.kind == RleCodeKind::none) break;
        if (code.kind == RleCodeKind::end_of_bitmap) {
            return offset < code.start + code.length ? code : RleCode{};
        }
        if (offset < code.start + code.length) return code;
    }
    return {};
}

}  // namespace pelscan
