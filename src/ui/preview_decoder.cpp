#include "ui/preview_decoder.hpp"

#include <QByteArrayView>
#include <QImageReader>
#include <cstring>
#include <limits>

#include "bitmap/decoding/box_reduction.hpp"

namespace pelscan::ui {

namespace {

// Every 8-bit picture up to 16384 x 16384.
constexpr std::uint64_t kMaxPreviewPixelBytes = std::uint64_t{16384} * 16384;

QImage embedded_picture(ByteSource& source, const DecodeReport& report) {
    // The decoder keeps the stream inside the file; a file that shrank since gives less.
    const auto stream = source.read(report.embedded_offset, report.embedded_length);
    if (static_cast<std::int64_t>(stream.size()) != report.embedded_length ||
        stream.size() > static_cast<std::size_t>(std::numeric_limits<qsizetype>::max())) {
        return {};
    }
    const char* format = report.embedded == EmbeddedKind::jpeg ? "JPEG" : "PNG";
    // A view: the (pointer, int) overload would wrap the size of a stream of 2 GiB or more.
    return QImage::fromData(QByteArrayView(stream.data(), static_cast<qsizetype>(stream.size())),
                            format);
}

}  // namespace

void allow_large_previews() {
    // Megabytes: 16384 x 16384 at one byte per pixel, and a little more.
    QImageReader::setAllocationLimit(
        static_cast<int>(kMaxPreviewPixelBytes / (std::uint64_t{1024} * 1024) + 1));
}

QImage decode_preview(std::span<const std::uint8_t> bytes, QSize box) {
    SpanSource source(bytes);
    return decode_preview(source, box);
}

QImage decode_preview(ByteSource& source, QSize box) {
    constexpr std::int64_t kWhole = std::numeric_limits<std::int64_t>::max();
    const std::int64_t max_width = box.isEmpty() ? kWhole : box.width();
    const std::int64_t max_height = box.isEmpty() ? kWhole : box.height();
    ReducedPicture picture = decode_reduced(source, max_width, max_height);
    const DecodeReport& report = picture.report;
    if (report.embedded != EmbeddedKind::none) return embedded_picture(source, report);
    if (!report.decoded || report.undefined_pixels == report.width * report.height) return {};
    // A box-sized copy: the reduced picture is small, or the whole picture
    // when no box was given.
    QImage image(static_cast<int>(picture.width), static_cast<int>(picture.height),
                 QImage::Format_RGBA8888);
    if (image.isNull()) return {};
    const auto row_bytes = static_cast<std::size_t>(picture.width * 4);
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(image.scanLine(y), picture.rgba.data() + y * row_bytes, row_bytes);
    }
    return image;
}

}  // namespace pelscan::ui
