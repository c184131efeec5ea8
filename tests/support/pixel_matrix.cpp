/*
 * Turns a BMP file into a packed index matrix, going from its layout to its pixel rows and a view
 * over the bytes.
 */
#include "support/pixel_matrix.hpp"

#include <stdexcept>

namespace pelscan::testing {

PixelIndexMatrix pixel_matrix_of(const std::vector<std::uint8_t>& bmp_file) {
    const auto rows = index_pixel_rows(read_bmp_layout(bmp_file));
    if (!rows) throw std::invalid_argument("not an uncompressed 8-bit picture");
    const PixelIndexView view = view_pixel_rows(bmp_file, *rows);
    PixelIndexMatrix matrix{view.width, view.height, {}};
    for (std::int64_t y = 0; y < view.height; ++y) {
        // A 5-pixel row is stored in 8 bytes; only 5 are copied.
        const std::uint8_t* row = view.data + y * view.stride;
        matrix.indices.insert(matrix.indices.end(), row, row + view.width);
    }
    return matrix;
}

}  // namespace pelscan::testing
