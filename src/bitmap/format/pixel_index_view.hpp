#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/pixel_rows.hpp"

namespace pelscan {

// Called with each row's progress caption, in row order.
using RowProgress = std::function<void(const std::string&)>;

// Read-only rows of palette indices: element (x, y) is data[y * stride + x].
struct PixelIndexView {
    const std::uint8_t* data = nullptr;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t stride = 0;

    std::uint8_t at(std::int64_t x, std::int64_t y) const { return data[y * stride + x]; }
};

// The rows of an uncompressed 8-bit picture, by the BitmapHeaderInfo reading of the
// header the frequency count and the rotation go by, when they lie wholly
// inside the file; each row is padded to a multiple of 4 bytes and the padding
// is not a pixel.
std::optional<PixelRows> index_pixel_rows(const BmpLayout& layout);

// The rows in place, rows in file order; the caller has checked them with index_pixel_rows().
PixelIndexView view_pixel_rows(std::span<const std::uint8_t> file, const PixelRows& rows);

// " y/ H-1" with spaced decimal numbers, e.g. " 0/ 479".
std::string row_progress_text(std::int64_t y, std::int64_t height);

}  // namespace pelscan
