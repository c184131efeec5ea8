/*
 * Works out where a bitmap's pixel data ends, by arithmetic for plain rows and by walking the
 * codes for run-length data. The walk is written once, over a ByteSource; the span overloads wrap
 * their bytes in a SpanSource and pass them on to it. pixel_data_end picks the method from the
 * layout, and walks the codes only when no image size is declared.
 */
#include "reports/pixel_data_extent.hpp"

#include <algorithm>
#include <limits>

#include "bitmap/format/rle_codes.hpp"

namespace pelscan {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::int64_t saturated_sum(std::int64_t a, std::int64_t b) {
    // Comparing with kMax - b avoids overflowing in the test itself, provided b is not negative.
    return a > kMax - b ? kMax : a + b;
}

}  // namespace

bool has_uncompressed_rows(const BmpLayout& layout) {
    using bmp::Compression;
    // Core headers have no compression field, so this comes before the compression tests.
    if (layout.kind == HeaderKind::core) return true;
    if (layout.compression_is(Compression::rgb)) return true;
    if (layout.kind == HeaderKind::os2) return false;  // 3 and 4 are OS/2's own compressions there
    return layout.compression_is(Compression::bitfields) ||
           layout.compression_is(Compression::alpha_bitfields);
}

RleStreamExtent rle_stream_extent(ByteSource& source, std::int64_t offset,
                                  const PixelFormTraits& form) {
    const std::int64_t size = source.size();
    // This result stands if the walk breaks off early.
    RleStreamExtent extent{size, false, false};
    read_rle_codes(source, offset, form.pixel_bits, [&](auto& codes) {
        // Each code takes at least two bytes, so this ends within size / 2 steps.
        while (codes.place() >= 0 && codes.place() + 2 <= size) {
            const RleCode code = codes.next();
            if (code.kind == RleCodeKind::none) break;  // the file shrank under the walk
            if (code.kind == RleCodeKind::end_of_bitmap) {
                // An end code at byte 100 gives an end of 102; returning here skips the test
                // below.
                extent = {code.start + 2, true, true};
                return;
            }
        }
        // With 10 bytes, stopping at 10 is whole; stopping at 9 or 12 means a code was cut.
        extent.whole = codes.place() == size;
    });
    return extent;
}

RleStreamExtent rle_stream_extent(std::span<const std::uint8_t> bytes, std::int64_t offset,
                                  const PixelFormTraits& form) {
    SpanSource source(bytes);
    return rle_stream_extent(source, offset, form);
}

std::int64_t rle_stream_end(std::span<const std::uint8_t> bytes, std::int64_t offset,
                            const PixelFormTraits& form) {
    return rle_stream_extent(bytes, offset, form).end;
}

std::int64_t pixel_data_end(std::span<const std::uint8_t> bytes, const BmpLayout& layout) {
    const std::int64_t start = layout.pixel_offset;
    if (has_uncompressed_rows(layout) && layout.stride > 0) {
        return saturated_sum(start, layout.uncompressed_pixel_bytes);
    }
    if (layout.size_image != 0) return start + layout.size_image;  // both below 2^32
    if (const PixelForm codes = run_length_form(layout); codes != PixelForm::none) {
        return rle_stream_end(bytes, start, pixel_form_traits(codes));
    }
    // A start past the end of the file is returned unchanged.
    return std::max<std::int64_t>(start, static_cast<std::int64_t>(bytes.size()));
}

}  // namespace pelscan
