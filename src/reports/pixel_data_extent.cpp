#include "reports/pixel_data_extent.hpp"

#include <algorithm>
#include <limits>

namespace pelscan {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::int64_t saturated_sum(std::int64_t a, std::int64_t b) {
    return a > kMax - b ? kMax : a + b;
}

}  // namespace

bool has_uncompressed_rows(const BmpLayout& layout) {
    using bmp::Compression;
    if (layout.kind == HeaderKind::core) return true;
    if (layout.compression_is(Compression::rgb)) return true;
    if (layout.kind == HeaderKind::os2) return false;  // 3 and 4 are OS/2's own compressions there
    return layout.compression_is(Compression::bitfields) ||
           layout.compression_is(Compression::alpha_bitfields);
}

namespace {

// Follows the codes from `offset`; `byte_at(i)` gives byte i of `size`.
template <class ByteAt>
RleStreamExtent walk_rle_codes(ByteAt&& byte_at, std::int64_t size, std::int64_t offset,
                               bool rle4) {
    std::int64_t at = offset;
    // Each code takes at least two bytes, so this ends within size / 2 steps.
    while (at >= 0 && at + 2 <= size) {
        const std::uint8_t count = byte_at(at);
        const std::uint8_t code = byte_at(at + 1);
        at += 2;
        if (count != 0) continue;                // a run: count pixels of one value
        if (code == 1) return {at, true, true};  // end of bitmap
        if (code == 0) continue;                 // end of line
        if (code == 2) {                         // jump: two more bytes
            at += 2;
            continue;
        }
        // Absolute run of `code` pixels, padded to an even number of bytes.
        const std::int64_t data = rle4 ? (code + 1) / 2 : code;
        at += (data + 1) / 2 * 2;
    }
    return {size, false, at == size};
}

}  // namespace

RleStreamExtent rle_stream_extent(std::span<const std::uint8_t> bytes, std::int64_t offset,
                                  bool rle4) {
    return walk_rle_codes([bytes](std::int64_t i) { return bytes[static_cast<std::size_t>(i)]; },
                          static_cast<std::int64_t>(bytes.size()), offset, rle4);
}

RleStreamExtent rle_stream_extent(ByteSource& source, std::int64_t offset, bool rle4) {
    // A file that shrinks under the walk reads as zero bytes past its new end.
    const auto byte_at = [&source](std::int64_t i) {
        const std::span<const std::uint8_t> one = source.read(i, 1);
        return one.empty() ? std::uint8_t{0} : one[0];
    };
    return walk_rle_codes(byte_at, source.size(), offset, rle4);
}

std::int64_t rle_stream_end(std::span<const std::uint8_t> bytes, std::int64_t offset, bool rle4) {
    return rle_stream_extent(bytes, offset, rle4).end;
}

std::int64_t pixel_data_end(std::span<const std::uint8_t> bytes, const BmpLayout& layout) {
    const std::int64_t start = layout.pixel_offset;
    if (has_uncompressed_rows(layout) && layout.stride > 0) {
        return saturated_sum(start, layout.uncompressed_pixel_bytes);
    }
    if (layout.size_image != 0) return start + layout.size_image;  // both below 2^32
    if (layout.is_rle()) {
        return rle_stream_end(bytes, start, layout.compression_is(bmp::Compression::rle4));
    }
    return std::max<std::int64_t>(start, static_cast<std::int64_t>(bytes.size()));
}

}  // namespace pelscan
