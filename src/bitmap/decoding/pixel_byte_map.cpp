/*
 * Relates pixels to the file bytes they come from, in both directions. pixel_origin reads the
 * origin kept for a coded pixel, or works it out from the row stride for an uncompressed one;
 * pixel_source then widens a run-length origin to the bytes that make the pixel. The way back,
 * pixels_of_byte, searches the sorted runs that PixelByteMap builds in its constructor, or inverts
 * the stride arithmetic. Picture rows count from the top, so both directions flip the row number
 * unless the file is stored top-down.
 */
#include "bitmap/decoding/pixel_byte_map.hpp"

#include <algorithm>

#include "bitmap/files/byte_source.hpp"
#include "bitmap/format/rle_codes.hpp"

namespace pelscan {
namespace {

bool coded(const DecodedImage& image) {
    return !image.rle_origins.empty();
}

bool huffman(const DecodedImage& image) {
    return pixel_form_traits(image.form).coding == PixelCoding::huffman;
}

// The byte a coded pixel comes from: run-length origins are bytes, Huffman
// 1D origins bit positions.
std::int64_t origin_byte(const DecodedImage& image, std::int64_t origin) {
    return huffman(image) ? origin / 8 : origin;
}

// Scans the pixels from the top row down and joins neighbours with the same origin byte. With
// width 4, origins 80 80 80 82 on one row and 90 90 on the next give the runs {80, 0, 3}, {82, 3,
// 1} and {90, 4, 2}.
std::vector<PixelByteMap::CodeRun> code_runs_of(const DecodedImage& image) {
    std::vector<PixelByteMap::CodeRun> runs;
    const auto width = static_cast<std::size_t>(image.width);
    const std::size_t pixels = image.pixel_count();
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::int64_t origin = image.rle_origins[i];
        // A skipped pixel also breaks the run around it, as the next index no longer follows on
        // from the run's end.
        if (origin < 0 || !image.defined(i)) continue;
        const std::int64_t byte = origin_byte(image, origin);
        // A run goes on while the byte stays the same, never past its row.
        if (!runs.empty() && i % width != 0 && runs.back().offset == byte &&
            runs.back().first + runs.back().count == static_cast<std::int64_t>(i)) {
            ++runs.back().count;
            continue;
        }
        runs.push_back({byte, static_cast<std::int64_t>(i), 1});
    }
    // Ordering by pixel within one offset lists a byte's runs from the top of the picture down,
    // and coded_pixels relies on equal offsets standing together.
    const auto before = [](const PixelByteMap::CodeRun& a, const PixelByteMap::CodeRun& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.first < b.first;
    };
    // Codes are read forward, so bottom-up pictures come out in reverse row order.
    if (!std::is_sorted(runs.begin(), runs.end(), before))
        std::sort(runs.begin(), runs.end(), before);
    return runs;
}

// Adds the defined pixels of row y from x to x + count - 1, in runs.
void add_defined(const DecodedImage& image, std::int64_t x, std::int64_t y, std::int64_t count,
                 std::vector<PixelRun>& out) {
    // The last byte of a row can hold padding bits: at width 10 and 1 bit a pixel, byte 1 asks for
    // x = 8 to 15 and gets only 8 and 9.
    const std::int64_t end = std::min(x + count, image.width);
    for (std::int64_t at = x; at < end;) {
        while (at < end && !image.defined(image.pixel_index(at, y))) ++at;
        const std::int64_t from = at;
        while (at < end && image.defined(image.pixel_index(at, y))) ++at;
        // Undefined pixels at the end of the range leave `at` equal to `from`, which must not
        // become an empty run.
        if (at > from) out.push_back({from, y, at - from});
    }
}

// The search lands on the first run of `offset`, and the loop takes the others that follow, such
// as those a byte made on several rows. A byte that is no pixel's origin finds no run and gives an
// empty result.
std::vector<PixelRun> coded_pixels(const PixelByteMap& map, std::int64_t offset) {
    const auto& runs = map.code_runs();
    const auto first = std::lower_bound(
        runs.begin(), runs.end(), offset,
        [](const PixelByteMap::CodeRun& r, std::int64_t o) { return r.offset < o; });
    std::vector<PixelRun> out;
    const std::int64_t width = map.image().width;
    for (auto r = first; r != runs.end() && r->offset == offset; ++r) {
        // A run never crosses a row, so its first pixel fixes the row: with width 4, pixel 5 is x
        // = 1, y = 1.
        out.push_back({r->first % width, r->first / width, r->count});
    }
    return out;
}

// An embedded stream makes the whole picture from its first byte.
std::vector<PixelRun> embedded_pixels(const DecodedImage& image, std::int64_t offset) {
    std::vector<PixelRun> out;
    if (offset != image.embedded_offset) return out;
    for (std::int64_t y = 0; y < image.height; ++y) add_defined(image, 0, y, image.width, out);
    return out;
}

std::vector<PixelRun> stored_pixels(const DecodedImage& image, std::int64_t offset) {
    std::vector<PixelRun> out;
    const BmpLayout& layout = image.layout;
    const std::int64_t bits = layout.bit_count;
    // These tests keep the divisions below from a zero divisor and `relative` from going negative.
    if (bits <= 0 || layout.stride <= 0 || offset < layout.pixel_offset) return out;
    const std::int64_t relative = offset - layout.pixel_offset;
    const std::int64_t stored = relative / layout.stride;
    if (stored >= image.height) return out;
    const std::int64_t column_bit = (relative % layout.stride) * 8;
    // At 24 bits, byte 4 of a row begins at bit 32 and so belongs to pixel 1; at 4 bits, byte 2
    // begins at bit 16 and holds pixels 4 and 5.
    const std::int64_t x = column_bit / bits;
    if (x >= image.width) return out;  // row padding
    const std::int64_t count = bits < 8 ? 8 / bits : 1;
    const std::int64_t y = layout.top_down ? stored : image.height - 1 - stored;
    add_defined(image, x, y, count, out);
    return out;
}

}  // namespace

PixelOrigin pixel_origin(const DecodedImage& image, std::int64_t x, std::int64_t y) {
    if (!image.decoded || x < 0 || y < 0 || x >= image.width || y >= image.height) return {};
    const std::size_t i = image.pixel_index(x, y);
    if (!image.defined(i)) return {};
    if (huffman(image)) {
        const std::int64_t bit = image.rle_origins[i];
        // Codes count bits from the top of the byte while PixelOrigin counts from the lowest,
        // hence the 7 minus: bit position 83 is byte 10, bit 4.
        return {bit / 8, 7 - static_cast<int>(bit % 8), 0};
    }
    if (!image.rle_origins.empty()) return {image.rle_origins[i], 0, 0};
    // A pixel of an embedded picture comes from the stream as a whole.
    if (pixel_form_traits(image.form).embedded()) return {image.embedded_offset, 0, 0};
    const BmpLayout& layout = image.layout;
    const std::int64_t stored = layout.top_down ? y : image.height - 1 - y;
    const std::int64_t bits = layout.bit_count;
    const std::int64_t first_bit = x * bits;
    PixelOrigin origin;
    // Pixel 5 of a 24-bit row starts at bit 120, which is 15 bytes into its row.
    origin.offset = layout.pixel_offset + stored * layout.stride + first_bit / 8;
    origin.bits = static_cast<int>(bits);
    // Packed pixels fill their byte from its top bit down.
    origin.bit = bits < 8 ? static_cast<int>(8 - first_bit % 8 - bits) : 0;
    // Pixels narrower than a byte would give 0 here, yet they still take one byte to show.
    origin.length = std::max<std::int64_t>(1, bits / 8);
    return origin;
}

PixelOrigin pixel_source(const DecodedImage& image, std::span<const std::uint8_t> bytes,
                         std::int64_t x, std::int64_t y) {
    PixelOrigin origin = pixel_origin(image, x, y);
    const PixelFormTraits& form = pixel_form_traits(image.form);
    // Pixels without an origin and forms that are not run-length are already fully described by
    // pixel_origin.
    if (origin.offset < 0 || !form.run_length()) return origin;
    SpanSource source(bytes);
    const RleCode code =
        rle_code_holding(source, image.layout.pixel_offset, form.pixel_bits, origin.offset);
    // An origin on the code's own first byte means that a run made the pixel; a literal pixel's
    // origin lies further inside its code.
    if (code.kind != RleCodeKind::none && code.start == origin.offset) {
        origin.length = code.available;  // a run: its count and its value
    } else if (form.pixel_bits == 4) {
        // A literal byte holds two pixels, the first in its high nibble.
        const bool second =
            x > 0 && image.rle_origins[image.pixel_index(x - 1, y)] == origin.offset;
        // Sharing a byte with the left neighbour marks the second pixel: if pixels 6 and 7 both
        // come from byte 40, pixel 6 has bits 4-7 and pixel 7 has bits 0-3.
        origin.bit = second ? 0 : 4;
        origin.bits = 4;
    } else {
        origin.length = form.pixel_bytes();  // a literal pixel's bytes
    }
    return origin;
}

PixelByteMap::PixelByteMap(const DecodedImage& image) : image_(&image) {
    if (image.decoded && coded(image)) runs_ = code_runs_of(image);
}

std::vector<PixelRun> pixels_of_byte(const PixelByteMap& map, std::int64_t offset) {
    const DecodedImage& image = map.image();
    if (!image.decoded || offset < 0 || offset >= image.layout.file_size) return {};
    // Only coded pictures use the map's runs; the others are answered from the image alone.
    if (coded(image)) return coded_pixels(map, offset);
    if (pixel_form_traits(image.form).embedded()) return embedded_pixels(image, offset);
    return stored_pixels(image, offset);
}

}  // namespace pelscan
