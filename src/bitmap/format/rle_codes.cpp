/*
 * Finds the code that covers a given byte by walking the codes from their start, since their
 * lengths are known only once read.
 */
#include "bitmap/format/rle_codes.hpp"

#include <algorithm>

namespace pelscan {

RleCode rle_code_holding(ByteSource& source, std::int64_t start, int pixel_bits,
                         std::int64_t offset) {
    RleCode held;
    read_rle_codes(source, start, pixel_bits, [&](auto& codes) {
        while (codes.place() >= 0 && codes.place() <= offset) {
            const RleCode code = codes.next();
            // A code of kind none leaves the reader where it was, so going on would loop forever.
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
