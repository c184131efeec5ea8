#include "conversions/rotation_kernel.hpp"

#include <algorithm>
#include <cmath>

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

}  // namespace

RotationTileShape rotation_tile_shape(double s) {
    constexpr double kSourceRowsPerTileRow = 12.0;
    std::int64_t columns = 128;
    while (columns > 16 && static_cast<double>(columns) * std::fabs(s) > kSourceRowsPerTileRow) {
        columns /= 2;
    }
    return {4096 / columns, columns};
}

void turn_pixels(const RotationTables& t, std::int64_t y, std::int64_t from, std::int64_t to,
                 std::uint8_t* out) {
    const double vs = t.vs[static_cast<std::size_t>(y)];
    const double vc = t.vc[static_cast<std::size_t>(y)];
    for (std::int64_t x = from; x < to; ++x) {
        const auto sx =
            static_cast<std::int64_t>(round_half_even(t.uc[static_cast<std::size_t>(x)] - vs)) +
            t.a;
        const auto sy =
            static_cast<std::int64_t>(round_half_even(t.us[static_cast<std::size_t>(x)] + vc)) +
            t.b;
        out[x - from] = t.source[sy * t.stride + sx];
    }
}

void rotate_tile_plain(const RotationTables& t, const RotationTile& tile) {
    for (std::int64_t y = tile.y_begin; y < tile.y_end; ++y) {
        const std::int64_t i = y - tile.y_begin;
        const std::int64_t begin = std::max(tile.x_begin, tile.span_begin[i]);
        const std::int64_t end = std::min(tile.x_end, tile.span_end[i]);
        if (begin < end) {
            turn_pixels(t, y, begin, end, tile.out + i * tile.out_pitch + (begin - tile.x_begin));
        }
    }
}

RotationTileKernel fastest_rotation_kernel() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? rotate_tile_avx2 : rotate_tile_plain;
}

namespace {

// An empty picture, or an angle without a direction (an infinite one): no
// pixel has a source, and every row still reports its caption.
void write_rows_without_source(std::int64_t w, std::int64_t h, const RowProgress& progress,
                               std::uint8_t* out, std::int64_t out_stride) {
    for (std::int64_t y = 0; y < h; ++y) {
        if (progress) progress(row_progress_text(y, h));
        if (w > 0) std::fill_n(out + y * out_stride, w, std::uint8_t{0});
    }
}

RotationTables rotation_tables(const PixelIndexView& source, double c, double s) {
    RotationTables t;
    t.source = source.data;
    t.width = source.width;
    t.height = source.height;
    t.stride = source.stride;
    t.a = rotation_centre(t.width);
    t.b = rotation_centre(t.height);
    t.uc.resize(static_cast<std::size_t>(t.width));
    t.us.resize(static_cast<std::size_t>(t.width));
    t.vs.resize(static_cast<std::size_t>(t.height));
    t.vc.resize(static_cast<std::size_t>(t.height));
    for (std::int64_t x = 0; x < t.width; ++x) {
        const double u = static_cast<double>(x - t.a);
        t.uc[static_cast<std::size_t>(x)] = u * c;
        t.us[static_cast<std::size_t>(x)] = u * s;
    }
    for (std::int64_t y = 0; y < t.height; ++y) {
        const double v = static_cast<double>(y - t.b);
        t.vs[static_cast<std::size_t>(y)] = v * s;
        t.vc[static_cast<std::size_t>(y)] = v * c;
    }
    return t;
}

// Where the rows of one band of destination rows take their pixels from.
struct BandRuns {
    std::int64_t y_begin = 0;
    std::int64_t y_end = 0;
    std::vector<std::int64_t> begins;  // row y's run is [begins[y - y_begin], ends[...])
    std::vector<std::int64_t> ends;
    Span columns;  // the columns any of the runs covers
};

// Reports the band's captions in row order, finds each row's run and writes
// index 0 outside it, where a row has no source.
void find_band_runs(const RotationTables& t, bool c_falling, bool s_falling,
                    const RowProgress& progress, BandRuns& band, std::uint8_t* out,
                    std::int64_t out_stride) {
    band.columns = {t.width, 0};
    for (std::int64_t y = band.y_begin; y < band.y_end; ++y) {
        if (progress) progress(row_progress_text(y, t.height));
        const Span run = source_run(t, c_falling, s_falling, y);
        band.begins[static_cast<std::size_t>(y - band.y_begin)] = run.begin;
        band.ends[static_cast<std::size_t>(y - band.y_begin)] = run.end;
        std::uint8_t* row = out + y * out_stride;
        std::fill(row, row + run.begin, std::uint8_t{0});
        std::fill(row + run.end, row + t.width, std::uint8_t{0});
        if (run.begin < run.end) {
            band.columns.begin = std::min(band.columns.begin, run.begin);
            band.columns.end = std::max(band.columns.end, run.end);
        }
    }
}

// Fills the runs of a band, `tile_columns` columns at a time.
void turn_band(const RotationTables& t, const BandRuns& band, std::int64_t tile_columns,
               RotationTileKernel kernel, std::uint8_t* out, std::int64_t out_stride) {
    for (std::int64_t x0 = band.columns.begin; x0 < band.columns.end; x0 += tile_columns) {
        const RotationTile tile{band.y_begin,
                                band.y_end,
                                x0,
                                std::min(band.columns.end, x0 + tile_columns),
                                band.begins.data(),
                                band.ends.data(),
                                out + band.y_begin * out_stride + x0,
                                out_stride};
        kernel(t, tile);
    }
}

}  // namespace

void rotate_pixel_rows_into(const PixelIndexView& source, double degrees,
                            const RowProgress& progress, std::uint8_t* out, std::int64_t out_stride,
                            RotationTileKernel kernel, RotationTileShape shape) {
    const double d = rotation_radians(degrees);
    const double c = std::cos(d);
    const double s = std::sin(d);
    if (source.width <= 0 || source.height <= 0 || !std::isfinite(c) || !std::isfinite(s)) {
        write_rows_without_source(source.width, source.height, progress, out, out_stride);
        return;
    }
    const RotationTables t = rotation_tables(source, c, s);
    if (shape.rows <= 0 || shape.columns <= 0) shape = rotation_tile_shape(s);
    const bool c_falling = std::signbit(c);
    const bool s_falling = std::signbit(s);
    BandRuns band;
    band.begins.resize(static_cast<std::size_t>(shape.rows));
    band.ends.resize(static_cast<std::size_t>(shape.rows));
    for (band.y_begin = 0; band.y_begin < t.height; band.y_begin += shape.rows) {
        band.y_end = std::min(t.height, band.y_begin + shape.rows);
        find_band_runs(t, c_falling, s_falling, progress, band, out, out_stride);
        turn_band(t, band, shape.columns, kernel, out, out_stride);
    }
}

void rotate_pixel_rows_into(const PixelIndexView& source, double degrees,
                            const RowProgress& progress, std::uint8_t* out,
                            std::int64_t out_stride) {
    static const RotationTileKernel kernel = fastest_rotation_kernel();
    rotate_pixel_rows_into(source, degrees, progress, out, out_stride, kernel, {});
}

}  // namespace pelscan
