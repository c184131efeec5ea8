/*
 * Rotates matrices of palette indices in two ways, for tests to compare: a plain pixel-by-pixel
 * calculation, and the program's rotate_pixel_rows_into under wrappers. Both fill a zeroed matrix
 * of the source's size.
 */
#include "support/rotation_oracle.hpp"

#include <algorithm>
#include <cmath>

#include "bitmap/files/large_buffer.hpp"
#include "conversions/rotation.hpp"

namespace pelscan::testing {

namespace {

// A W x H matrix of zeros, on huge pages where it is large, as the program's
// own buffers are.
PixelIndexMatrix zero_matrix(std::int64_t w, std::int64_t h) {
    // Negative sizes become 0, so the product below cannot turn into a huge unsigned size.
    PixelIndexMatrix matrix{std::max<std::int64_t>(w, 0), std::max<std::int64_t>(h, 0), {}};
    const auto size = static_cast<std::size_t>(matrix.width * matrix.height);
    reserve_large_buffer(matrix.indices, size);
    matrix.indices.resize(size, 0);
    return matrix;
}

}  // namespace

// Works backwards, from each destination pixel to the source pixel it shows, so the turned picture
// has no holes. With c = 0 and s = 1, the pixel at offset (2, 1) from the centre reads the source
// at offset (-1, 2).
PixelIndexMatrix rotate_matrix_reference(const PixelIndexView& source, double degrees,
                                         const RowProgress& progress) {
    const std::int64_t w = source.width;
    const std::int64_t h = source.height;
    PixelIndexMatrix dest = zero_matrix(w, h);
    const double d = rotation_radians(degrees);
    const double c = std::cos(d);
    const double s = std::sin(d);
    const std::int64_t a = rotation_centre(w);
    const std::int64_t b = rotation_centre(h);
    // An infinite angle has no direction: no pixel has a source.
    const bool finite = std::isfinite(c) && std::isfinite(s);
    for (std::int64_t y = 0; y < h; ++y) {
        if (progress) progress(row_progress_text(y, h));
        // Skips the row rather than leaving the loop, so progress is still reported for all h
        // rows; converting a NaN to an integer below would be undefined.
        if (!finite) continue;
        const double v = static_cast<double>(y - b);
        for (std::int64_t x = 0; x < w; ++x) {
            const double u = static_cast<double>(x - a);
            // The offset is rounded before the centre is added. In the default mode halves go to
            // the even number, so the order matters: with centre 1, an offset of 0.5 gives 0 + 1 =
            // 1, while rounding 1.5 would give 2.
            const auto sx = static_cast<std::int64_t>(std::nearbyint(u * c - v * s)) + a;
            const auto sy = static_cast<std::int64_t>(std::nearbyint(u * s + v * c)) + b;
            // A pixel whose source lies outside the picture keeps the 0 from zero_matrix.
            if (sx >= 0 && sx < w && sy >= 0 && sy < h) dest.at(x, y) = source.at(sx, sy);
        }
    }
    return dest;
}

PixelIndexMatrix rotate_matrix(const PixelIndexView& source, double degrees,
                               const RowProgress& progress) {
    PixelIndexMatrix dest = zero_matrix(source.width, source.height);
    // The matrix has no padding, so its width is also the distance between rows.
    rotate_pixel_rows_into(source, degrees, progress, dest.indices.data(), dest.width);
    return dest;
}

// As rotate_matrix, but the caller picks the kernel and the tile shape, so each pairing can be
// held against the reference.
PixelIndexMatrix rotate_matrix_with(const PixelIndexView& source, double degrees,
                                    const RowProgress& progress, RotationTileKernel kernel,
                                    RotationTileShape shape) {
    PixelIndexMatrix dest = zero_matrix(source.width, source.height);
    rotate_pixel_rows_into(source, degrees, progress, dest.indices.data(), dest.width, kernel,
                           shape);
    return dest;
}

}  // namespace pelscan::testing
