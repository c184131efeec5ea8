/*
 * Turns file bytes into one SourcePicture, whichever of two formats they hold, and hands its rows
 * out as RGBA. The signature picks the path: PNG bytes are decoded straight into an RGBA array,
 * and all others go to the BMP decoder, which may leave palette indices instead. source_row hides
 * that difference from its caller.
 */
#include "conversions/source_picture.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "bitmap/decoding/embedded_stream.hpp"

namespace pelscan {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

SourcePicture read_png(std::span<const std::uint8_t> bytes) {
    SourcePicture picture;
    picture.png = true;
    DecodedImage& image = picture.image;
    image.outcome = DecodeOutcome::embedded_stream;
    const std::optional<EmbeddedSize> size = embedded_size(EmbeddedFormat::png, bytes);
    if (!size || size->width <= 0 || size->height <= 0) return picture;
    // The announced size is tested before memory is taken for it. Dividing by the width keeps
    // width * height from overflowing: with most = 1000 and width 300, height 3 passes and 4 does
    // not.
    const std::int64_t most = static_cast<std::int64_t>(bytes.size()) * kMostEmbeddedPixelsPerByte;
    if (size->width > most || size->height > most / size->width) {
        image.outcome = DecodeOutcome::embedded_too_large;
        return picture;
    }
    const std::int64_t pixels = size->width * size->height;
    image.rgba = LargeArray<std::uint8_t>(static_cast<std::size_t>(4 * pixels));
    image.width = size->width;
    image.height = size->height;
    const std::int64_t rows = decode_embedded(
        EmbeddedFormat::png, bytes, [&](std::int64_t y, std::span<const std::uint8_t> rgba) {
            std::memcpy(image.rgba.data() + 4 * y * size->width, rgba.data(), rgba.size());
        });
    // A stream that breaks off delivers fewer rows than announced. The partial pixels are dropped,
    // and the outcome is still the embedded_stream set at the start.
    if (rows != size->height) {
        image.rgba = {};
        return picture;
    }
    image.decoded = true;
    image.outcome = DecodeOutcome::decoded;
    image.form = PixelForm::embedded;
    return picture;
}

}  // namespace

bool is_png(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

SourcePicture read_source_picture(std::span<const std::uint8_t> bytes, std::int64_t element) {
    if (is_png(bytes)) return read_png(bytes);
    SourcePicture picture;
    picture.image = decode_bmp_pixels(bytes, element);
    const BmpLayout& layout = picture.image.layout;
    if (picture.image.indexed()) picture.table_entries = layout.table_entries;
    // A core header has no resolution fields, so the resolution stays 0, 0.
    if (layout.kind != HeaderKind::core) {
        picture.resolution = {layout.x_pels_per_meter, layout.y_pels_per_meter};
    }
    // stored_precision decodes the file a second time, so it runs for 64-bit pixels only.
    if (pixel_form_traits(picture.image.form).channels == ChannelLayout::bgra16_linear) {
        picture.precision = stored_precision(bytes, element);
    }
    return picture;
}

void source_row(const DecodedImage& image, std::int64_t y, std::span<std::uint8_t> rgba,
                std::span<std::uint8_t> defined) {
    const auto width = static_cast<std::size_t>(image.width);
    const std::size_t at = image.pixel_index(0, y);
    if (image.indexed()) {
        const std::uint8_t* indices = image.indices.data() + at;
        for (std::size_t x = 0; x < width; ++x) {
            std::memcpy(&rgba[4 * x], &image.palette[indices[x]], 4);
        }
    } else {
        std::memcpy(rgba.data(), image.rgba.data() + 4 * at, 4 * width);
    }
    const bool all_defined = image.undefined.empty();
    // Every pixel is first marked defined and the loop below clears the exceptions. A non-empty
    // span needs room for a whole row.
    if (!defined.empty()) std::fill(defined.begin(), defined.begin() + image.width, 1);
    if (all_defined) return;
    for (std::size_t x = 0; x < width; ++x) {
        if (image.defined(at + x)) continue;
        std::memset(&rgba[4 * x], 0, 4);
        if (!defined.empty()) defined[x] = 0;
    }
}

}  // namespace pelscan
