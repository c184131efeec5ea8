#include "ui/preview_decoder.hpp"

#include <QImageReader>
#include <algorithm>
#include <limits>

#include "bitmap/byte_order.hpp"
#include "bitmap/rle_expansion.hpp"

namespace pelscan::ui {

namespace {

constexpr std::int64_t kFileHeaderSize = 14;
// Every 8-bit picture up to 16384 x 16384.
constexpr std::uint64_t kMaxPreviewPixelBytes = std::uint64_t{16384} * 16384;

std::int64_t field(std::span<const std::uint8_t> bytes, std::size_t offset, int width) {
    return width == 2 ? read_i16_le(bytes, offset) : read_i32_le(bytes, offset);
}

// Qt reads the 40-byte layout only for these header sizes; any other size it
// takes for the old 12-byte layout with 16-bit width and height.
bool qt_reads_info_layout(std::int64_t header_size) {
    return header_size == 40 || header_size == 64 || header_size == 108 || header_size == 124;
}

}  // namespace

bool qt_pixel_rows_inside(std::span<const std::uint8_t> bytes) {
    // Qt needs the file header and the first fields of the information header.
    if (bytes.size() < 26) return true;
    const auto size = static_cast<std::int64_t>(bytes.size());
    const std::int64_t off_bits = field(bytes, 10, 4);
    const std::int64_t header_size = field(bytes, 14, 4);

    const bool info_layout = qt_reads_info_layout(header_size);
    std::int64_t width, height, bits, compression = 0, colours_used = 0;
    if (info_layout) {
        if (bytes.size() < 54) return true;
        width = field(bytes, 18, 4);
        height = field(bytes, 22, 4);
        bits = field(bytes, 28, 2);
        compression = field(bytes, 30, 4);
        colours_used = field(bytes, 46, 4);
    } else {
        width = field(bytes, 18, 2);
        height = field(bytes, 20, 2);
        bits = field(bytes, 24, 2);
    }
    constexpr std::int64_t kUncompressed = 0;
    constexpr std::int64_t kBitFields = 3;
    if (compression != kUncompressed && compression != kBitFields) return true;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return true;
    if (width <= 0 || height == 0) return true;

    // Where the colour table or the masks end: Qt starts the rows there, or
    // at bfOffBits when that lies further on.
    std::int64_t table_end = kFileHeaderSize + header_size;
    if (bits <= 8) {
        const std::int64_t entries = colours_used != 0 ? colours_used : std::int64_t{1} << bits;
        if (entries < 1 || entries > 256) return true;
        table_end += entries * (header_size == 12 ? 3 : 4);
    } else if (compression == kBitFields && header_size < 108) {
        table_end += 12;
    }
    const std::int64_t start = std::max(off_bits, table_end);

    const std::int64_t rows = height < 0 ? -height : height;
    const std::int64_t stride = (width * bits + 31) / 32 * 4;  // < 2^37
    if (start > size) return false;
    return (size - start) / stride >= rows;
}

void allow_large_previews() {
    // Megabytes: 16384 x 16384 at one byte per pixel, and a little more.
    QImageReader::setAllocationLimit(static_cast<int>(kMaxPreviewPixelBytes / (1024 * 1024) + 1));
}

bool run_length_encoded(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 54) return false;
    const std::int64_t header_size = field(bytes, 14, 4);
    const std::int64_t compression = field(bytes, 30, 4);
    return qt_reads_info_layout(header_size) && (compression == 1 || compression == 2);
}

QImage decode_preview(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    // Qt leaves the pixels that run-length codes skip as uninitialised memory:
    // expand such pictures here, with skipped pixels at index 0.
    if (run_length_encoded(bytes)) {
        const auto expanded = expand_rle_bitmap(bytes, kMaxPreviewPixelBytes);
        if (!expanded) return {};
        return QImage::fromData(expanded->data(), static_cast<qsizetype>(expanded->size()), "BMP");
    }
    if (!qt_pixel_rows_inside(bytes)) return {};
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<qsizetype>::max())) return {};
    return QImage::fromData(bytes.data(), static_cast<qsizetype>(bytes.size()), "BMP");
}

}  // namespace pelscan::ui
