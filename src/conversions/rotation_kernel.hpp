#pragma once

#include <cstdint>
#include <vector>

#include "bitmap/format/pixel_index_view.hpp"

namespace pelscan {

// What the rotation needs to map destination pixels onto source pixels. The
// tables hold the very products the mapping in rotation.hpp computes pixel by
// pixel (u * c, u * s per column, v * s, v * c per row), so
//   sx = round(uc[x] - vs[y]) + a,  sy = round(us[x] + vc[y]) + b
// are the same doubles, rounded the same way.
struct RotationTables {
    const std::uint8_t* source = nullptr;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t stride = 0;
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::vector<double> uc, us;  // per column
    std::vector<double> vs, vc;  // per row
};

// A rectangle of destination rows [y_begin, y_end) and columns [x_begin, x_end).
// span_begin[y - y_begin], span_end[...] bound the columns of row y whose source
// lies inside the picture; only those are written. Destination pixel (x, y) is
// out[(y - y_begin) * out_pitch + (x - x_begin)].
struct RotationTile {
    std::int64_t y_begin = 0;
    std::int64_t y_end = 0;
    std::int64_t x_begin = 0;
    std::int64_t x_end = 0;
    const std::int64_t* span_begin = nullptr;
    const std::int64_t* span_end = nullptr;
    std::uint8_t* out = nullptr;
    std::int64_t out_pitch = 0;
};

using RotationTileKernel = void (*)(const RotationTables& tables, const RotationTile& tile);

// Destination rows per band and columns per tile. A tile row of n pixels
// reads along a source line crossing about n |s| source rows; the next tile row
// reads nearly the same cache lines again. Rows of a picture a power of two wide
// fall in the same cache sets, so those lines only stay in L1 while a tile row
// crosses about a dozen source rows: narrow tiles where |s| is large (wide ones
// near 0 and 180 degrees, where a row reads along a source row), made tall
// enough that a tile still covers a few thousand pixels. Narrower than 16
// columns, the work per row outweighs the misses saved.
struct RotationTileShape {
    std::int64_t rows = 0;
    std::int64_t columns = 0;
};

RotationTileShape rotation_tile_shape(double s);

// The nearest integer, halves to even, for |value| < 2^51: the same result as
// std::nearbyint in the default rounding mode, without a library call.
inline double round_half_even(double value) {
    constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52: its ulp is 1
    return (value + kShift) - kShift;
}

// The exact formula, one pixel at a time, for the columns [from, to) of row y,
// pixel `from` at out[0]: the plain kernel, and the kernels' leftover columns.
void turn_pixels(const RotationTables& t, std::int64_t y, std::int64_t from, std::int64_t to,
                 std::uint8_t* out);

// Any x86-64.
void rotate_tile_plain(const RotationTables& tables, const RotationTile& tile);
// Only where the processor has AVX2; the index arithmetic eight columns at a
// time, in 32-bit lanes for pictures under 4 GiB, else through the wide form.
void rotate_tile_avx2(const RotationTables& tables, const RotationTile& tile);
// The same in 64-bit lanes, four columns at a time, for a picture of any size.
void rotate_tile_avx2_wide(const RotationTables& tables, const RotationTile& tile);

// The best kernel this processor runs.
RotationTileKernel fastest_rotation_kernel();

// Turns `source` by `degrees` (see rotation.hpp) straight into rows of `width`
// pixels `out_stride` bytes apart at `out` (for instance a copy of the file's
// pixel rows), writing every pixel, index 0 where there is no source, and no
// byte between rows. `out` must not overlap the source. Captions come in row
// order, the last row's last. Uses the fastest kernel and its tile shape.
void rotate_pixel_rows_into(const PixelIndexView& source, double degrees,
                            const RowProgress& progress, std::uint8_t* out,
                            std::int64_t out_stride);

// The same with a chosen kernel and, if `shape` is non-zero, tile shape, for
// comparing them.
void rotate_pixel_rows_into(const PixelIndexView& source, double degrees,
                            const RowProgress& progress, std::uint8_t* out, std::int64_t out_stride,
                            RotationTileKernel kernel, RotationTileShape shape);

}  // namespace pelscan
