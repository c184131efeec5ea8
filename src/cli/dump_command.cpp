#include "cli/dump_command.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/pixel_byte_map.hpp"
#include "bitmap/format/os2_bitmap_array.hpp"
#include "bitmap/format/picture_layout.hpp"
#include "cli/dump_rows.hpp"
#include "cli/json_line.hpp"
#include "cli/read_input.hpp"
#include "reports/byte_annotations.hpp"
#include "reports/byte_map.hpp"
#include "reports/header_fields.hpp"
#include "reports/header_reading.hpp"
#include "reports/icc_profile_fields.hpp"

namespace pelscan::cli {

namespace {

constexpr std::size_t kWriteBlock = std::size_t{1} << 20;
// The range shown is read this much at a time (whole rows) and let go once
// printed, so that a dump of the whole of a large file holds one block of it.
constexpr std::int64_t kReadBlock = std::int64_t{1} << 20;
static_assert(kReadBlock % kDumpRowBytes == 0);

// The file's model as the annotations need it; the picture is decoded only
// for coded pixels, whose bytes cannot be placed by arithmetic.
struct DumpModel {
    BmpLayout layout;
    BmpLayout picture;  // the shown picture's: in a bitmap array, its first bitmap's
    ByteMap map;
    HeaderFieldList fields;
    // Both pointers stay null unless the pixels are coded. The byte map is built from *image and,
    // being declared after it, is destroyed before it; keep this order.
    std::unique_ptr<DecodedImage> image;
    std::unique_ptr<PixelByteMap> pixels;
};

std::unique_ptr<DumpModel> dump_model(PartialFile& file) {
    auto model = std::make_unique<DumpModel>();
    // Coded pixels are decoded for the bytes of each pixel; plain rows are placed by arithmetic.
    model->layout = read_headers_and_table(file, HeaderReading::with_coded_pixels);
    const std::span<const std::uint8_t> bytes = file.bytes();
    model->map = map_bytes(bytes, model->layout);
    model->fields = list_header_fields(bytes, model->layout);
    for (HeaderFieldEntry& field : icc_profile_fields(bytes, read_colour_space(model->layout))) {
        model->fields.fields.push_back(std::move(field));
    }
    // An array is read whole.
    model->picture = starts_os2_bitmap_array(bytes) ? read_picture_layout(bytes) : model->layout;
    if (run_length_form(model->picture) != PixelForm::none || model->picture.is_os2_huffman()) {
        model->image = std::make_unique<DecodedImage>(decode_bmp(bytes));
        model->pixels = std::make_unique<PixelByteMap>(*model->image);
    }
    return model;
}

// [start, end) of the file to show, and whether the range asked for was cut.
struct DumpRange {
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool cut = false;
};

DumpRange dump_range(const DumpCall& call, const DumpModel& model) {
    const std::int64_t size = model.layout.file_size;
    DumpRange range;
    range.start = call.offset.value_or(0);
    std::int64_t end = 0;
    if (call.length) {
        // Limits the length so that the sum cannot overflow: with start 10 and the largest length,
        // room is the maximum less 10 and end is exactly the maximum.
        const std::int64_t room = std::numeric_limits<std::int64_t>::max() - range.start;
        end = range.start + std::min(*call.length, room);
        // For a file of 100 bytes, offset 90 and length 20 give end 110, so the range is cut and
        // bytes 90 to 99 are shown.
        range.cut = end > size;
    } else {
        end = default_dump_end(model.layout, model.map);
        // An offset at or past the default end would show nothing, so 256 bytes, or 16 rows, are
        // taken from there.
        if (end <= range.start) end = range.start + 256;
        // No length was asked for, so only a start beyond the file counts as cut, not a default
        // end beyond it.
        range.cut = range.start > size;
    }
    // Clamping comes after cut is decided, which needs the values as asked for. A start past the
    // file gives an empty range at its end.
    range.start = std::min(range.start, size);
    range.end = std::min(end, size);
    return range;
}

}  // namespace

int run_dump(const DumpCall& call, const Terminal& terminal) {
    const auto file = open_partial_input(call.file, terminal);
    if (!file) return kExitRefused;
    const std::unique_ptr<DumpModel> model = dump_model(*file);
    const ByteAnnotator annotator(model->picture, model->map, model->fields, model->pixels.get());
    const DumpRange range = dump_range(call, *model);
    const std::span<const std::uint8_t> bytes = file->bytes();
    const std::int64_t size = model->layout.file_size;
    std::string prefix;
    if (call.json) {
        prefix = json_line(file_object(call.file));
        prefix.resize(prefix.size() - 2);  // without "}\n"
    }
    std::string out;
    out.reserve(kWriteBlock + 4096);
    std::vector<ByteAnnotation> annotations;
    std::vector<std::uint8_t> buffer;
    std::span<const std::uint8_t> block;
    std::int64_t block_start = range.start;
    std::int64_t row = range.start;
    do {
        if (row >= block_start + static_cast<std::int64_t>(block.size())) {
            block_start = row;
            block = file->read_passing(row, std::min(kReadBlock, range.end - row), buffer);
        }
        const std::int64_t n = std::min(kDumpRowBytes, range.end - row);
        annotator.annotate(row, n, annotations);
        const bool last = row + n >= range.end;
        if (last) {
            // What the file lacks, after its last byte; the cut range after the last row shown.
            if (range.end == size) {
                for (const ByteAnnotation& a : annotator.missing(bytes)) annotations.push_back(a);
            }
            if (range.cut) annotations.push_back({.kind = AnnotationKind::range_cut});
        }
        const std::span<const std::uint8_t> shown =
            block.subspan(static_cast<std::size_t>(row - block_start), static_cast<std::size_t>(n));
        if (n > 0 || !annotations.empty()) {
            if (call.json) {
                append_json_row(out, prefix, row, shown, annotations, size);
            } else {
                append_text_row(out, row, shown, annotations, size);
            }
        }
        if (out.size() >= kWriteBlock) {
            terminal.out.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
        }
        row += n;
    } while (row < range.end);
    terminal.out.write(out.data(), static_cast<std::streamsize>(out.size()));
    terminal.out.flush();
    return kExitSuccess;
}

}  // namespace pelscan::cli
