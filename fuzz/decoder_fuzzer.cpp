// Feeds any bytes to the BMP decoder in each of its forms (whole picture, row
// by row, reduced to a box, read from a file a few bytes at a time) and checks
// what each promises: sizes that agree, undefined pixels transparent with
// index 0, every defined pixel traced to a byte of the input, embedded streams
// inside the input, and the same answer from every form. Then the way back
// from bytes to pixels agrees with each pixel's origin, and the dump's
// annotations of every row stay inside the file and the picture. A picture
// read as it is shown gives the whole decode's rows.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/box_reduction.hpp"
#include "bitmap/decoding/decode_outcome_text.hpp"
#include "bitmap/decoding/file_picture_rows.hpp"
#include "bitmap/decoding/pixel_byte_map.hpp"
#include "bitmap/files/byte_source.hpp"
#include "bitmap/format/picture_layout.hpp"
#include "reports/byte_annotations.hpp"
#include "reports/byte_map.hpp"
#include "reports/header_fields.hpp"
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
    require((image.out_of_range_pixels > 0) ==
                (image.faults.offset(DecodeFaultKind::index_past_table) >= 0),
            "an out-of-range count has its first offset");
    for (const DecodeFault& fault : image.faults) {
        // A cut and codes that leave pixels undefined point where pixels
        // were to be; every other fault at a byte that was read.
        if (fault.kind == DecodeFaultKind::pixels_cut ||
            fault.kind == DecodeFaultKind::rle_pixels_undefined) {
            continue;
        }
        require(fault.offset < static_cast<std::int64_t>(size), "fault inside the input");
    }
}

// A sample of the pixels, at most about 4096 of them.
std::size_t sample_step(std::size_t count) {
    return std::max<std::size_t>(1, count / 4096);
}

// Every pixel's byte gives the pixel back; every pixel a byte gives is a
// defined pixel of the picture whose origin lies in that byte.
void check_pixel_byte_map(const DecodedImage& image, std::size_t size) {
    const PixelByteMap map(image);
    const auto file_size = static_cast<std::int64_t>(size);
    for (const std::int64_t outside : {std::int64_t{-1}, file_size, INT64_MAX}) {
        require(pixels_of_byte(map, outside).empty(), "no pixels outside the input");
    }
    if (!image.decoded) return;
    // An embedded stream makes every pixel from its first byte; once is enough.
    const std::size_t pixels = image.form == PixelForm::embedded ? 1 : image.pixel_count();
    for (std::size_t i = 0; i < pixels; i += sample_step(pixels)) {
        const auto x = static_cast<std::int64_t>(i) % image.width;
        const auto y = static_cast<std::int64_t>(i) / image.width;
        const PixelOrigin origin = pixel_origin(image, x, y);
        if (origin.offset < 0) continue;
        const auto runs = pixels_of_byte(map, origin.offset);
        require(std::any_of(
                    runs.begin(), runs.end(),
                    [&](const PixelRun& r) { return r.y == y && r.x <= x && x < r.x + r.count; }),
                "a pixel's origin byte gives the pixel back");
    }
    const bool wide = image.rle_origins.empty() && image.form != PixelForm::embedded &&
                      image.layout.bit_count > 8;
    const std::int64_t bytes_per_pixel = wide ? image.layout.bit_count / 8 : 1;
    for (std::size_t offset = 0; offset < size; offset += sample_step(size)) {
        const auto runs = pixels_of_byte(map, static_cast<std::int64_t>(offset));
        for (const PixelRun& r : runs) {
            require(r.count > 0 && r.x >= 0 && r.y >= 0 && r.y < image.height &&
                        r.x + r.count <= image.width,
                    "a byte's pixels lie in the picture");
            const PixelOrigin origin = pixel_origin(image, r.x, r.y);
            const auto at = static_cast<std::int64_t>(offset);
            require(origin.offset <= at && at < origin.offset + bytes_per_pixel,
                    "a byte's pixels come from that byte");
            if (image.form == PixelForm::embedded) break;
        }
    }
}

// The dump's annotations of every row of 16 bytes: inside the file, pixel
// rows inside the picture the headers describe (an array's first bitmap's),
// and a text for each.
void check_annotations(std::span<const std::uint8_t> bytes, const DecodedImage& image) {
    const BmpLayout file_layout = read_bmp_layout(bytes);
    const ByteMap byte_map = map_bytes(bytes, file_layout);
    const HeaderFieldList fields = list_header_fields(bytes, file_layout);
    const BmpLayout layout = read_picture_layout(bytes);
    require(!image.decoded || image.layout.base == layout.base,
            "the picture decoded is the shown one");
    const PixelByteMap pixels(image);
    const ByteAnnotator annotator(layout, byte_map, fields, &pixels);
    const auto size = static_cast<std::int64_t>(bytes.size());
    std::vector<ByteAnnotation> annotations;
    std::string text;
    for (std::int64_t row = 0; row < size; row += 16) {
        annotator.annotate(row, 16, annotations);
        require(!annotations.empty(), "every byte is in a region");
        for (const ByteAnnotation& a : annotations) {
            if (a.kind == AnnotationKind::pixels) {
                require(a.row >= 0 && a.first >= 0 && a.first <= a.last, "pixel rows in order");
                require(image.decoded ? a.row < image.height && a.last < image.width
                                      : a.row < layout.rows && a.last < layout.width,
                        "pixel rows inside the picture");
            } else if (a.kind != AnnotationKind::colour_entries) {
                require(a.start < row + 16 && a.end > row && a.start >= 0 && a.end <= size,
                        "annotated bytes touch the row and lie in the input");
            }
            text.clear();
            append_annotation_text(text, a, size);
            require(!text.empty(), "every annotation has a text");
        }
    }
    annotator.annotate(INT64_MAX - 3, INT64_MAX, annotations);
    require(annotations.empty(), "nothing past the end");
    annotator.annotate(size - 1, INT64_MAX, annotations);
    for (const ByteAnnotation& a : annotator.missing(bytes)) {
        require(a.end >= a.start && (a.kind != AnnotationKind::missing || a.start >= size),
                "missing parts lie past the end");
    }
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
                report.faults == image.faults,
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
                from_file.faults == image.faults &&
                from_file.embedded_length == image.embedded_length,
            "file and memory report alike");

    // Read as the structure window reads a large file, a row when it is asked
    // for, bottom row first: only plain rows wholly in the file, each the whole
    // decode's.
    if (const auto shown = FilePictureRows::open(std::make_shared<const ReadOnlyFile>(path))) {
        require(image.decoded && image.rle_origins.empty() && image.undefined.empty() &&
                    image.form != PixelForm::embedded,
                "only plain rows wholly in the file are read as shown");
        require(shown->picture().width == image.width && shown->picture().height == image.height &&
                    shown->indexed() == image.indexed() &&
                    (!image.indexed() || shown->picture().palette == image.palette),
                "read as shown: the same picture");
        const auto width = static_cast<std::size_t>(image.width);
        for (std::int64_t y = image.height - 1; y >= 0; --y) {
            const PictureRow row = shown->row(y);
            const std::size_t at = image.pixel_index(0, y);
            const bool same =
                image.indexed()
                    ? row.indices.size() == width &&
                          std::equal(row.indices.begin(), row.indices.end(),
                                     image.indices.begin() + at)
                    : row.rgba.size() == 4 * width &&
                          std::equal(row.rgba.begin(), row.rgba.end(), image.rgba.begin() + 4 * at);
            require(same, "a row read as shown is the whole decode's");
        }
    }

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

    check_pixel_byte_map(image, size);
    check_annotations(bytes, image);
    return 0;
}
