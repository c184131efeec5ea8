/*
 * Builds a second picture from a decoded one with its alpha taken another way; the first is shared
 * and stays as it was. The report, the RGBA and the undefined bits are copied, then an
 * AlphaRewriter goes over the copy row by row, each paired with its stored bytes. Run-length
 * origins are not carried over.
 */
#include "bitmap/decoding/alpha_picture.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pelscan {

namespace {

template <typename T>
LargeArray<T> copied(const LargeArray<T>& from) {
    LargeArray<T> to(from.size());
    // memcpy must not be given a null pointer even for zero bytes, and an empty array may have no
    // storage.
    if (from.size() != 0) std::memcpy(to.data(), from.data(), from.size() * sizeof(T));
    return to;
}

// Picture row y's stored bytes, as far as the file holds them.
std::span<const std::uint8_t> stored_row(const DecodedImage& image,
                                         std::span<const std::uint8_t> bytes, std::int64_t y) {
    const BmpLayout& layout = image.layout;
    // Without top_down the bottom row is stored first: of 10 rows, picture row 0 is stored row 9.
    const std::int64_t stored = layout.top_down ? y : image.height - 1 - y;
    const std::int64_t start = layout.pixel_offset + stored * layout.stride;
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (start < 0 || start >= size) return {};
    const std::int64_t length = std::min(image.width * layout.bit_count / 8, size - start);
    return bytes.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

}  // namespace

std::shared_ptr<const DecodedImage> picture_with_alpha(
    const std::shared_ptr<const DecodedImage>& image, std::span<const std::uint8_t> bytes,
    AlphaMode mode) {
    if (!image || mode == AlphaMode::automatic || image->rgba.size() == 0) return image;
    auto shown = std::make_shared<DecodedImage>();
    // Assigning through the base copies the report alone, leaving the pixel arrays to the lines
    // below.
    static_cast<DecodeReport&>(*shown) = *image;
    shown->rgba = copied(image->rgba);
    shown->undefined = copied(image->undefined);
    const bool stored = pixel_form_traits(image->form).masked();
    const AlphaRewriter rewriter(mode, image->alpha, stored ? image->layout.bit_count : 0);
    const auto width = static_cast<std::size_t>(image->width);
    std::vector<std::uint8_t> defined(width);
    for (std::int64_t y = 0; y < image->height; ++y) {
        const std::size_t first = image->pixel_index(0, y);
        // The picture keeps one bit a pixel, the rewriter wants one byte.
        for (std::size_t x = 0; x < width; ++x) defined[x] = image->defined(first + x) ? 1 : 0;
        const std::span<std::uint8_t> row(shown->rgba.data() + 4 * first, 4 * width);
        rewriter.rewrite(row, defined,
                         stored ? stored_row(*image, bytes, y) : std::span<const std::uint8_t>{});
    }
    return shown;
}

}  // namespace pelscan
