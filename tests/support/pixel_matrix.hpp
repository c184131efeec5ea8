#pragma once

#include <cstdint>
#include <vector>

#include "bitmap/format/pixel_index_view.hpp"

namespace pelscan::testing {

// A W x H matrix of palette indices, rows in file order, no padding.
struct PixelIndexMatrix {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::vector<std::uint8_t> indices;

    std::uint8_t& at(std::int64_t x, std::int64_t y) { return indices[y * width + x]; }
    std::uint8_t at(std::int64_t x, std::int64_t y) const { return indices[y * width + x]; }
    PixelIndexView view() const { return {indices.data(), width, height, width}; }
};

// The pixels of an uncompressed 8-bit BMP file, without the rows' padding.
// Throws std::invalid_argument when the file has no such rows.
PixelIndexMatrix pixel_matrix_of(const std::vector<std::uint8_t>& bmp_file);

}  // namespace pelscan::testing
