#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bitmap/bitmap_header.hpp"
#include "bitmap/pixel_rows.hpp"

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

// A W x |H| matrix of palette indices, rows in file order, no padding.
struct PixelIndexMatrix {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::vector<std::uint8_t> indices;

    std::uint8_t& at(std::int64_t x, std::int64_t y) { return indices[y * width + x]; }
    std::uint8_t at(std::int64_t x, std::int64_t y) const { return indices[y * width + x]; }
    PixelIndexView view() const { return {indices.data(), width, height, width}; }
};

// The rows of an uncompressed 8-bit picture when they lie wholly inside the file;
// each row is padded to a multiple of 4 bytes and the padding is not a pixel.
std::optional<PixelRows> index_pixel_rows(const BitmapHeaderInfo& header, std::uint64_t file_size);

// The matrix commands check index_pixel_rows() before calling these.
PixelIndexMatrix make_pixel_matrix(const PixelRows& rows);
PixelIndexView view_pixel_rows(std::span<const std::uint8_t> file, const PixelRows& rows);
PixelIndexMatrix read_pixel_matrix(std::span<const std::uint8_t> file, const PixelRows& rows);
// Writes the pixels only; padding and everything outside the rows stay as they are.
void write_pixel_matrix(std::span<std::uint8_t> file, const PixelRows& rows,
                        const PixelIndexMatrix& matrix);

// " y/ H-1" with spaced decimal numbers, e.g. " 0/ 479".
std::string row_progress_text(std::int64_t y, std::int64_t height);

}  // namespace pelscan
