/*
 * Builds a second DecodedImage with its colours converted to sRGB and leaves the caller's picture
 * as it was. Whether a conversion exists is settled first, so nothing is copied for a null result.
 * The colour table and the pixels are then converted in place inside the copy.
 */
#include "controller/colour_managed_image.hpp"

#include <algorithm>
#include <cstring>

#include "bitmap/decoding/srgb_conversion.hpp"
#include "bitmap/files/byte_source.hpp"

namespace pelscan {

namespace {

template <typename T>
LargeArray<T> copy_of(const LargeArray<T>& from) {
    LargeArray<T> to(from.size());
    std::copy(from.begin(), from.end(), to.begin());
    return to;
}

}  // namespace

std::shared_ptr<const DecodedImage> colour_managed_image(const DecodedImage& image,
                                                         std::span<const std::uint8_t> bytes) {
    if (!image.decoded) return nullptr;
    SpanSource source(bytes);
    const auto conversion = srgb_conversion_for(source, image.layout);
    if (!conversion) return nullptr;
    auto managed = std::make_shared<DecodedImage>();
    // The cast limits this assignment to the DecodeReport part; the arrays and the palette are
    // copied one by one after it.
    static_cast<DecodeReport&>(*managed) = image;
    managed->indices = copy_of(image.indices);
    managed->undefined = copy_of(image.undefined);
    managed->rle_origins = copy_of(image.rle_origins);
    managed->rgba = copy_of(image.rgba);
    managed->palette = image.palette;
    // Colour words hold red, green, blue, alpha in memory order, as the pixels do.
    conversion->convert(reinterpret_cast<std::uint8_t*>(managed->palette.data()),
                        static_cast<std::int64_t>(managed->palette.size()));
    // The count is in pixels of four bytes, not in bytes: 400 bytes of rgba are passed as 100.
    conversion->convert(managed->rgba.data(), static_cast<std::int64_t>(managed->rgba.size() / 4));
    return managed;
}

}  // namespace pelscan
