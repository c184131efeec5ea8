#include "bitmap/decoding/pixel_byte_map.hpp"

#include <algorithm>

namespace pelscan {
namespace {

bool coded(const DecodedImage& image) {
    return !image.rle_origins.empty();
}

// The byte a coded pixel comes from: run-length origins are bytes, Huffman
// 1D origins bit positions.
std::int64_t origin_byte(const DecodedImage& image, std::int64_t origin) {
    return image.form == PixelForm::huffman1d ? origin / 8 : origin;
}

std::vector<PixelByteMap::CodeRun> code_runs_of(const DecodedImage& image) {
    std::vector<PixelByteMap::CodeRun> runs;
    const auto width = static_cast<std::size_t>(image.width);
    const std::size_t pixels = image.pixel_count();
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::int64_t origin = image.rle_origins[i];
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
    const std::int64_t end = std::min(x + count, image.width);
    for (std::int64_t at = x; at < end;) {
        while (at < end && !image.defined(image.pixel_index(at, y))) ++at;
        const std::int64_t from = at;
        while (at < end && image.defined(image.pixel_index(at, y))) ++at;
        if (at > from) out.push_back({from, y, at - from});
    }
}

std::vector<PixelRun> coded_pixels(const PixelByteMap& map, std::int64_t offset) {
    const auto& runs = map.code_runs();
    const auto first = std::lower_bound(
        runs.begin(), runs.end(), offset,
        [](const PixelByteMap::CodeRun& r, std::int64_t o) { return r.offset < o; });
    std::vector<PixelRun> out;
    const std::int64_t width = map.image().width;
    for (auto r = first; r != runs.end() && r->offset == offset; ++r) {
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
    if (bits <= 0 || layout.stride <= 0 || offset < layout.pixel_offset) return out;
    const std::int64_t relative = offset - layout.pixel_offset;
    const std::int64_t stored = relative / layout.stride;
    if (stored >= image.height) return out;
    const std::int64_t column_bit = (relative % layout.stride) * 8;
    const std::int64_t x = column_bit / bits;
    if (x >= image.width) return out;  // row padding
    const std::int64_t count = bits < 8 ? 8 / bits : 1;
    const std::int64_t y = layout.top_down ? stored : image.height - 1 - stored;
    add_defined(image, x, y, count, out);
    return out;
}

}  // namespace

PixelByteMap::PixelByteMap(const DecodedImage& image) : image_(&image) {
    if (image.decoded && coded(image)) runs_ = code_runs_of(image);
}

std::vector<PixelRun> pixels_of_byte(const PixelByteMap& map, std::int64_t offset) {
    const DecodedImage& image = map.image();
    if (!image.decoded || offset < 0 || offset >= image.layout.file_size) return {};
    if (coded(image)) return coded_pixels(map, offset);
    if (image.form == PixelForm::embedded) return embedded_pixels(image, offset);
    return stored_pixels(image, offset);
}

}  // namespace pelscan
