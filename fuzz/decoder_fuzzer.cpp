// Feeds any bytes to the BMP decoder in each of its forms (whole picture, row
// by row, reduced to a box, read from a file a few bytes at a time) and checks
// what each promises: sizes that agree, undefined pixels transparent with
// index 0, every defined pixel traced to a byte of the input, embedded streams
// inside the input, and the same answer from every form.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>

#include "bitmap/bmp_decoder.hpp"
#include "bitmap/decode_outcome_text.hpp"
#include "bitmap/box_reduction.hpp"
#include "bitmap/byte_source.hpp"
#include "scratch_folder.hpp"

namespace {

using namespace pelscan;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// Pixels [at, at + n) of the kept picture as RGBA bytes and defined marks.
bool same_pixels(const DecodedImage& image, std::size_t at, std::span<const std::uint8_t> rgba,
                 std::span<const std::uint8_t> defined) {
    for (std::size_t x = 0; 4 * x < rgba.size(); ++x) {
        const std::array<std::uint8_t, 4> kept = image.colour(at + x);
        if (!std::equal(kept.begin(), kept.end(), rgba.begin() + 4 * x)) return false;
        if (!defined.empty() && (defined[x] != 0) != image.defined(at + x)) return false;
    }
    return true;
}

void check_picture(const DecodedImage& image, std::size_t size) {
    const auto pixels = static_cast<std::size_t>(image.width * image.height);
    require(image.width > 0 && image.height > 0, "a decoded picture has pixels");
    require(image.pixel_count() == pixels, "pixel count");
    require(image.indices.empty() != image.rgba.empty(), "indices or RGBA, never both");
    require(image.indices.empty() || image.indices.size() == pixels, "index plane size");
    require(image.rgba.empty() || image.rgba.size() == 4 * pixels, "RGBA plane size");
    require(image.undefined.empty() || image.undefined.size() == (pixels + 63) / 64,
            "undefined bits size");
    require(image.rle_origins.empty() || image.rle_origins.size() == pixels, "origin plane size");
    std::int64_t undefined = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        if (!image.defined(i)) {
            ++undefined;
            require(image.rgba.empty() ||
                        std::all_of(image.rgba.begin() + 4 * i, image.rgba.begin() + 4 * i + 4,
                                    [](std::uint8_t v) { return v == 0; }),
                    "undefined pixels are transparent black");
            require(image.indices.empty() || image.indices[i] == 0, "undefined pixels are index 0");
            continue;
        }
        const auto x = static_cast<std::int64_t>(i) % image.width;
        const auto y = static_cast<std::int64_t>(i) / image.width;
        const PixelOrigin origin = pixel_origin(image, x, y);
        require(origin.offset >= 0 && origin.offset < static_cast<std::int64_t>(size),
                "a defined pixel comes from a byte of the input");
        if (!image.has_alpha) require(image.colour(i)[3] == 255, "opaque without alpha");
    }
    require(undefined == image.undefined_pixels, "undefined pixels counted");
    require(image.out_of_range_pixels <= static_cast<std::int64_t>(pixels) - undefined,
            "out-of-range pixels are defined pixels");
    require(image.first_out_of_range_offset < static_cast<std::int64_t>(size),
            "out-of-range offset inside the input");
    require((image.out_of_range_pixels > 0) == (image.first_out_of_range_offset >= 0),
            "an out-of-range count has its first offset");
    require(image.rle_overrun_offset < static_cast<std::int64_t>(size), "overrun inside the input");
    require(image.first_bits_outside_masks_offset < static_cast<std::int64_t>(size),
            "stray bits inside the input");
    require(image.rle_padding_run_offset < static_cast<std::int64_t>(size),
            "padding run inside the input");
    require(image.first_unused_byte_set_offset < static_cast<std::int64_t>(size),
            "unused byte inside the input");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const DecodedImage image = decode_bmp(bytes);
    require(!decode_outcome_text(image).empty(), "every answer has a description");
    if (image.decoded) {
        check_picture(image, size);
    } else {
        require(image.rgba.empty() && image.indices.empty() && image.undefined.empty(),
                "no picture, no planes");
        if (image.embedded != EmbeddedKind::none) {
            require(image.embedded_offset >= 0 && image.embedded_length >= 0 &&
                        image.embedded_offset + image.embedded_length <=
                            static_cast<std::int64_t>(size),
                    "embedded stream inside the input");
        }
    }

    // Row by row: each row once, in the file's order, the same pixels. An
    // embedded PNG or JPEG stream keeps its rows top row first.
    std::int64_t rows = 0;
    std::int64_t previous = -1;
    const bool top_first = image.layout.top_down || image.embedded != EmbeddedKind::none;
    const DecodeReport report = decode_bmp_rows(bytes, [&](const DecodedRow& row) {
        require(row.y >= 0 && row.y < image.height, "row inside the picture");
        require(rows == 0 || row.y == previous + (top_first ? 1 : -1), "rows in the file's order");
        previous = row.y;
        ++rows;
        const auto at = static_cast<std::size_t>(row.y * image.width);
        require(same_pixels(image, at, row.rgba, row.defined), "rows and whole picture agree");
    });
    require(rows == (image.decoded ? image.height : 0), "every row handed over");
    require(decode_outcome_text(report) == decode_outcome_text(image) &&
                report.undefined_pixels == image.undefined_pixels &&
                report.out_of_range_pixels == image.out_of_range_pixels &&
                report.rle_overrun_offset == image.rle_overrun_offset &&
                report.rle_end_missing == image.rle_end_missing,
            "rows and whole picture report alike");

    // From a file read 61 bytes at a time: the same rows and report.
    const std::string path = fuzzing::scratch_folder() + "/input.bmp";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    FileSource file(path, 61);
    std::int64_t file_rows = 0;
    const DecodeReport from_file = decode_bmp_rows(
        file, [](const DecodeReport&) {},
        [&](const DecodedRow& row) {
            ++file_rows;
            const auto at = static_cast<std::size_t>(row.y * image.width);
            require(same_pixels(image, at, row.rgba, row.defined),
                    "rows from the file and from memory agree");
        });
    require(file_rows == rows && decode_outcome_text(from_file) == decode_outcome_text(image) &&
                from_file.rle_overrun_offset == image.rle_overrun_offset &&
                from_file.embedded_length == image.embedded_length,
            "file and memory report alike");

    // Reduced into a small box, and kept whole.
    const ReducedPicture reduced = decode_reduced(bytes, 7, 5);
    require(reduced.report.decoded == image.decoded, "reduction decodes alike");
    require(reduced.width <= 7 && reduced.height <= 5, "reduced into the box");
    require(reduced.rgba.size() == static_cast<std::size_t>(4 * reduced.width * reduced.height),
            "reduced plane size");
    if (image.decoded) {
        const ReducedPicture whole = decode_reduced(bytes, image.width, image.height);
        require(
            whole.rgba.size() == 4 * image.pixel_count() && same_pixels(image, 0, whole.rgba, {}),
            "an unreduced picture is the decoded picture");
    }
    return 0;
}
