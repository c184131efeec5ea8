/*
 * Picks the picture's start in the file and reads the layout from there.
 */
#include "bitmap/format/picture_layout.hpp"

#include <algorithm>

namespace pelscan {

BmpLayout read_picture_layout(std::span<const std::uint8_t> bytes, std::int64_t element) {
    // A missing element gives -1, which becomes 0, so the layout is read from the file's start and
    // reads_array_header can recognise it.
    const std::int64_t base = std::max<std::int64_t>(0, picture_base(bytes, element));
    return read_bmp_layout(bytes.subspan(std::min(bytes.size(), static_cast<std::size_t>(base))),
                           static_cast<std::int64_t>(bytes.size()), base);
}

bool reads_array_header(const BmpLayout& layout) {
    return layout.base == 0 && layout.signature[0] == 'B' && layout.signature[1] == 'A';
}

}  // namespace pelscan
