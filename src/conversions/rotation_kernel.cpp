#include "conversions/rotation_kernel.hpp"

#include <algorithm>
#include <cmath>

#include "bitmap/large_buffer.hpp"
#include "conversions/rotation.hpp"

namespace pelscan {

namespace {

// First x in [0, n) for which `holds` is true, for a predicate that is false
// and then true along x; n when it never holds.
template <class Predicate>
std::int64_t first_holding(std::int64_t n, Predicate holds) {
    std::int64_t low = 0;
    std::int64_t high = n;
    while (low < high) {
        const std::int64_t mid = low + (high - low) / 2;
        if (holds(mid)) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

struct Span {
    std::int64_t begin = 0;
    std::int64_t end = 0;
};

// The columns x in [0, n) with low <= g(x) < high, where g is monotone along x:
// non-decreasing, or non-increasing when `falling`. The rounded products make
// the source coordinates monotone along a row (x - a grows, multiplying by a
// fixed factor, adding a fixed term and rounding all keep order), so the
// columns whose source lies inside the picture are exactly one run.
template <class Coordinate>
Span monotone_run(std::int64_t n, bool falling, std::int64_t low, std::int64_t high, Coordinate g) {
    if (!falling) {
        return {first_holding(n, [&](std::int64_t x) { return g(x) >= low; }),
                first_holding(n, [&](std::int64_t x) { return g(x) >= high; })};
    }
    return {first_holding(n, [&](std::int64_t x) { return g(x) < high; }),
            first_holding(n, [&](std::int64_t x) { return g(x) < low; })};
}

// Where row y's source lies inside the picture, as the per-pixel formula decides it.
Span source_run(const RotationTables& t, bool c_falling, bool s_falling, std::int64_t y) {
    const double vs = t.vs[static_cast<std::size_t>(y)];
    const double vc = t.vc[static_cast<std::size_t>(y)];
    const Span along_x = monotone_run(t.width, c_falling, -t.a, t.width - t.a, [&](std::int64_t x) {
        return static_cast<std::int64_t>(round_half_even(t.uc[static_cast<std::size_t>(x)] - vs));
    });
    const Span along_y =
        monotone_run(t.width, s_falling, -t.b, t.height - t.b, [&](std::int64_t x) {
            return static_cast<std::int64_t>(
                round_half_even(t.us[static_cast<std::size_t>(x)] + vc));
        });
    const std::int64_t begin = std::max(along_x.begin, along_y.begin);
    const std::int64_t end = std::max(begin, std::min(along_x.end, along_y.end));
    return {begin, end};
}

// A W x H matrix of zeros, on huge pages where it is large.
PixelIndexMatrix zero_matrix(std::int64_t w, std::int64_t h) {
    PixelIndexMatrix matrix{w, h, {}};
    const auto size = static_cast<std::size_t>(w * h);
    reserve_large_buffer(matrix.indices, size);
    matrix.indices.resize(size, 0);
    return matrix;
}

}  // namespace

RotationTileShape rotation_tile_shape(double c, double s) {
    if (std::fabs(s) > std::fabs(c)) return {128, 8};
    return {32, 128};
}

void rotate_tile_plain(const RotationTables& t, const RotationTile& tile) {
    for (std::int64_t y = tile.y_begin; y < tile.y_end; ++y) {
        const std::int64_t i = y - tile.y_begin;
        const std::int64_t begin = std::max(tile.x_begin, tile.span_begin[i]);
        const std::int64_t end = std::min(tile.x_end, tile.span_end[i]);
        const double vs = t.vs[static_cast<std::size_t>(y)];
        const double vc = t.vc[static_cast<std::size_t>(y)];
        std::uint8_t* out = tile.out + i * tile.out_pitch;
        for (std::int64_t x = begin; x < end; ++x) {
            const auto sx =
                static_cast<std::int64_t>(round_half_even(t.uc[static_cast<std::size_t>(x)] - vs)) +
                t.a;
            const auto sy =
                static_cast<std::int64_t>(round_half_even(t.us[static_cast<std::size_t>(x)] + vc)) +
                t.b;
            out[x - tile.x_begin] = t.source[sy * t.stride + sx];
        }
    }
}

RotationTileKernel fastest_rotation_kernel() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? rotate_tile_avx2 : rotate_tile_plain;
}

namespace {

void rotate_into(const PixelIndexView& source, double degrees, const RowProgress& progress,
                 RotationTileKernel kernel, RotationTileShape shape, std::uint8_t* out,
                 std::int64_t out_stride) {
    const std::int64_t w = source.width;
    const std::int64_t h = source.height;
    const double d = (degrees * -3.1415926) / 180;
    const double c = std::cos(d);
    const double s = std::sin(d);
    // An infinite angle has no direction: no pixel has a source.
    if (w <= 0 || h <= 0 || !std::isfinite(c) || !std::isfinite(s)) {
        for (std::int64_t y = 0; y < h; ++y) {
            if (progress) progress(row_progress_text(y, h));
            if (w > 0) std::fill_n(out + y * out_stride, w, std::uint8_t{0});
        }
        return;
    }

    RotationTables t;
    t.source = source.data;
    t.width = w;
    t.height = h;
    t.stride = source.stride;
    t.a = rotation_centre(w);
    t.b = rotation_centre(h);
    t.uc.resize(static_cast<std::size_t>(w));
    t.us.resize(static_cast<std::size_t>(w));
    t.vs.resize(static_cast<std::size_t>(h));
    t.vc.resize(static_cast<std::size_t>(h));
    for (std::int64_t x = 0; x < w; ++x) {
        const double u = static_cast<double>(x - t.a);
        t.uc[static_cast<std::size_t>(x)] = u * c;
        t.us[static_cast<std::size_t>(x)] = u * s;
    }
    for (std::int64_t y = 0; y < h; ++y) {
        const double v = static_cast<double>(y - t.b);
        t.vs[static_cast<std::size_t>(y)] = v * s;
        t.vc[static_cast<std::size_t>(y)] = v * c;
    }

    if (shape.rows <= 0 || shape.columns <= 0) shape = rotation_tile_shape(c, s);
    const bool c_falling = std::signbit(c);
    const bool s_falling = std::signbit(s);
    std::vector<std::int64_t> begins(static_cast<std::size_t>(shape.rows));
    std::vector<std::int64_t> ends(static_cast<std::size_t>(shape.rows));
    for (std::int64_t y0 = 0; y0 < h; y0 += shape.rows) {
        const std::int64_t y1 = std::min(h, y0 + shape.rows);
        std::int64_t first = w;
        std::int64_t last = 0;
        for (std::int64_t y = y0; y < y1; ++y) {
            if (progress) progress(row_progress_text(y, h));
            const Span run = source_run(t, c_falling, s_falling, y);
            begins[static_cast<std::size_t>(y - y0)] = run.begin;
            ends[static_cast<std::size_t>(y - y0)] = run.end;
            // Outside its run a row has no source.
            std::uint8_t* row = out + y * out_stride;
            std::fill(row, row + run.begin, std::uint8_t{0});
            std::fill(row + run.end, row + w, std::uint8_t{0});
            if (run.begin < run.end) {
                first = std::min(first, run.begin);
                last = std::max(last, run.end);
            }
        }
        for (std::int64_t x0 = first; x0 < last; x0 += shape.columns) {
            const RotationTile tile{y0,
                                    y1,
                                    x0,
                                    std::min(last, x0 + shape.columns),
                                    begins.data(),
                                    ends.data(),
                                    out + y0 * out_stride + x0,
                                    out_stride};
            kernel(t, tile);
        }
    }
}

}  // namespace

void rotate_pixel_rows_into(const PixelIndexView& source, double degrees,
                            const RowProgress& progress, std::uint8_t* out,
                            std::int64_t out_stride) {
    static const RotationTileKernel kernel = fastest_rotation_kernel();
    rotate_into(source, degrees, progress, kernel, {}, out, out_stride);
}

PixelIndexMatrix rotate_matrix_tiled(const PixelIndexView& source, double degrees,
                                     const RowProgress& progress, RotationTileKernel kernel,
                                     RotationTileShape shape) {
    PixelIndexMatrix dest = zero_matrix(std::max<std::int64_t>(source.width, 0),
                                        std::max<std::int64_t>(source.height, 0));
    rotate_into(source, degrees, progress, kernel, shape, dest.indices.data(), dest.width);
    return dest;
}

}  // namespace pelscan
