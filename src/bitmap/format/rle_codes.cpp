#include "bitmap/format/rle_codes.hpp"

#include <algorithm>

namespace pelscan {

namespace {

// The codes are read this many bytes at a time.
constexpr std::int64_t kWindow = std::int64_t{64} * 1024;

}  // namespace

// Makes the window hold the bytes of any code that starts at `p`, as far as
// the file goes.
void RleWindow::hold(std::int64_t p) {
    if (p >= window_start_ && window_end_ >= source_.size()) return;  // the file's end is held
    window_ = source_.read(p, std::max(kWindow, longest_));
    window_start_ = p;
    window_end_ = p + static_cast<std::int64_t>(window_.size());
}

RleCode rle_code_holding(ByteSource& source, std::int64_t start, int pixel_bits,
                         std::int64_t offset) {
    RleCode held;
    read_rle_codes(source, start, pixel_bits, [&](auto& codes) {
        while (codes.place() >= 0 && codes.place() <= offset) {
            const RleCode code = codes.next();
            if (code.kind == RleCodeKind::none) return;
            if (offset < code.start + code.length) {
                // The end of the bitmap holds only its own two bytes.
                if (code.kind != RleCodeKind::end_of_bitmap || offset < code.start + 2) held = code;
                return;
            }
            if (code.kind == RleCodeKind::end_of_bitmap) return;
        }
    });
    return held;
}

}  // namespace pelscan
