#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace pelscan {

// The two formats a BMP file may carry as its pixels.
enum class EmbeddedFormat { png, jpeg };

// Deflate packs at most about 1032 bytes into one, and a 1-bit PNG holds 8
// pixels a byte: a stream may claim at most this many pixels a byte before it
// is taken for a lie.
inline constexpr std::int64_t kMostEmbeddedPixelsPerByte = std::int64_t{8} * 1032;

struct EmbeddedSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The size a PNG or JPEG stream gives in its own header, or nothing when the
// header cannot be read. Reads no pixels and allocates only the reader's state.
std::optional<EmbeddedSize> embedded_size(EmbeddedFormat format,
                                          std::span<const std::uint8_t> stream);

// Decodes the stream into RGBA rows (red, green, blue, alpha bytes), top row
// first, handing each row to `row` once. Returns how many rows came out
// before the stream ended or broke. The caller checks the size first.
std::int64_t decode_embedded(
    EmbeddedFormat format, std::span<const std::uint8_t> stream,
    const std::function<void(std::int64_t y, std::span<const std::uint8_t> rgba)>& row);

}  // namespace pelscan
