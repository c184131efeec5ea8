#include <immintrin.h>

#include <algorithm>
#include <cstddef>

#include "conversions/rotation_kernel.hpp"

namespace pelscan {

namespace {

constexpr double kTwoTo52 = 4503599627370496.0;
constexpr long long kTwoTo52Bits = 0x4330000000000000LL;  // the bits of 2^52
constexpr double kRoundingShift = 6755399441055744.0;     // 1.5 * 2^52, as in round_half_even
constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;

// The source offsets of the four columns whose products start at uc and us, in
// 64-bit lanes.
__attribute__((target("avx2"))) inline __m256i source_offsets(const double* uc, const double* us,
                                                              __m256d vs, __m256d vc,
                                                              __m256d stride, __m256d origin,
                                                              __m256i bias) {
    const __m256d fx = _mm256_round_pd(_mm256_sub_pd(_mm256_loadu_pd(uc), vs), kNearest);
    const __m256d fy = _mm256_round_pd(_mm256_add_pd(_mm256_loadu_pd(us), vc), kNearest);
    const __m256d at = _mm256_add_pd(_mm256_mul_pd(fy, stride), _mm256_add_pd(fx, origin));
    return _mm256_sub_epi64(_mm256_castpd_si256(at), bias);
}

// The products of eight neighbouring columns.
struct EightColumns {
    __m256d uc_low, uc_high, us_low, us_high;
};

__attribute__((target("avx2"))) inline EightColumns eight_columns(const double* uc,
                                                                  const double* us) {
    return {_mm256_loadu_pd(uc), _mm256_loadu_pd(uc + 4), _mm256_loadu_pd(us),
            _mm256_loadu_pd(us + 4)};
}

// The low 32 bits of the eight doubles in low and high, in order.
__attribute__((target("avx2"))) inline __m256i low_halves(__m256d low, __m256d high) {
    const __m256 mixed = _mm256_shuffle_ps(_mm256_castpd_ps(low), _mm256_castpd_ps(high), 0x88);
    return _mm256_permute4x64_epi64(_mm256_castps_si256(mixed), 0xD8);
}

// What the offsets of a row in 32-bit lanes need.
struct NarrowRow {
    __m256d vs, vc, shift;
    __m256i stride, origin;
};

// The source offsets of eight columns in 32-bit lanes, for pictures under 4 GiB.
// Adding 1.5 * 2^52 to a difference or sum rounds it halves to even, exactly as
// round_half_even does, and leaves the integer in the low bits of the double,
// negative ones in two's complement. Those low 32 bits, multiplied and added
// modulo 2^32, give the offset, which lies in the picture and so below 2^32.
__attribute__((target("avx2"))) inline __m256i narrow_offsets(const EightColumns& k,
                                                              const NarrowRow& row) {
    const __m256d x_low = _mm256_add_pd(_mm256_sub_pd(k.uc_low, row.vs), row.shift);
    const __m256d x_high = _mm256_add_pd(_mm256_sub_pd(k.uc_high, row.vs), row.shift);
    const __m256d y_low = _mm256_add_pd(_mm256_add_pd(k.us_low, row.vc), row.shift);
    const __m256d y_high = _mm256_add_pd(_mm256_add_pd(k.us_high, row.vc), row.shift);
    const __m256i sy_rows = _mm256_mullo_epi32(low_halves(y_low, y_high), row.stride);
    return _mm256_add_epi32(sy_rows, _mm256_add_epi32(low_halves(x_low, x_high), row.origin));
}

// The eight source bytes at `offsets`, one load each, stored as eight
// destination pixels. Hardware gathers are slower here, so are merging the
// bytes in a register and taking the offsets out one 32-bit half at a time.
__attribute__((target("avx2"))) inline void fetch_eight(const std::uint8_t* src, __m256i offsets,
                                                        std::uint8_t* out) {
    alignas(32) std::uint64_t pairs[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(pairs), offsets);
    for (std::size_t j = 0; j < 4; ++j) {
        out[2 * j] = src[static_cast<std::uint32_t>(pairs[j])];
        out[2 * j + 1] = src[pairs[j] >> 32];
    }
}

__attribute__((target("avx2"))) NarrowRow narrow_row(const RotationTables& t) {
    return {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_set1_pd(kRoundingShift),
            _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(t.stride))),
            _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(t.b * t.stride + t.a)))};
}

// Row y's columns [begin, end) in 32-bit lanes, eight at a time.
__attribute__((target("avx2"))) void turn_row_narrow(const RotationTables& t, NarrowRow& row,
                                                     std::int64_t y, std::int64_t begin,
                                                     std::int64_t end, std::uint8_t* out) {
    row.vs = _mm256_set1_pd(t.vs[static_cast<std::size_t>(y)]);
    row.vc = _mm256_set1_pd(t.vc[static_cast<std::size_t>(y)]);
    const double* uc = t.uc.data() + begin;
    const double* us = t.us.data() + begin;
    const std::int64_t n = end - begin;
    std::int64_t k = 0;
    for (; k + 8 <= n; k += 8) {
        fetch_eight(t.source, narrow_offsets(eight_columns(uc + k, us + k), row), out + k);
    }
    turn_pixels(t, y, begin + k, end, out + k);
}

// The rows from tile row i on that the source covers whole, up to the first
// that it does not: the column products stay in registers, and every pointer
// in a local, since the byte stores may alias anything reached through `t`.
// Returns the first row not done.
template <int Groups>
__attribute__((target("avx2"))) std::int64_t turn_whole_rows(const RotationTables& t,
                                                             const RotationTile& tile,
                                                             std::int64_t i) {
    const std::uint8_t* const src = t.source;
    const double* const vs = t.vs.data() + tile.y_begin;
    const double* const vc = t.vc.data() + tile.y_begin;
    const std::int64_t* const span_begin = tile.span_begin;
    const std::int64_t* const span_end = tile.span_end;
    const std::int64_t rows = tile.y_end - tile.y_begin;
    const std::int64_t x_begin = tile.x_begin;
    const std::int64_t x_end = tile.x_end;
    const std::int64_t pitch = tile.out_pitch;
    EightColumns k[Groups];
    for (std::ptrdiff_t g = 0; g < Groups; ++g) {
        k[g] = eight_columns(t.uc.data() + x_begin + 8 * g, t.us.data() + x_begin + 8 * g);
    }
    NarrowRow row = narrow_row(t);
    std::uint8_t* out = tile.out + i * pitch;
    for (; i < rows && span_begin[i] <= x_begin && span_end[i] >= x_end; ++i, out += pitch) {
        row.vs = _mm256_set1_pd(vs[i]);
        row.vc = _mm256_set1_pd(vc[i]);
        for (std::ptrdiff_t g = 0; g < Groups; ++g) {
            fetch_eight(src, narrow_offsets(k[g], row), out + 8 * g);
        }
    }
    return i;
}

// A tile of 8 * Groups columns, whole rows as above, the others through the
// general row.
template <int Groups>
__attribute__((target("avx2"))) void turn_tile_narrow(const RotationTables& t,
                                                      const RotationTile& tile) {
    NarrowRow row = narrow_row(t);
    const std::int64_t rows = tile.y_end - tile.y_begin;
    for (std::int64_t i = turn_whole_rows<Groups>(t, tile, 0); i < rows;
         i = turn_whole_rows<Groups>(t, tile, i + 1)) {
        const std::int64_t begin = std::max(tile.x_begin, tile.span_begin[i]);
        const std::int64_t end = std::min(tile.x_end, tile.span_end[i]);
        if (begin < end) {
            turn_row_narrow(t, row, tile.y_begin + i, begin, end,
                            tile.out + i * tile.out_pitch + (begin - tile.x_begin));
        }
    }
}

__attribute__((target("avx2"))) void turn_tile_narrow_rows(const RotationTables& t,
                                                           const RotationTile& tile) {
    NarrowRow row = narrow_row(t);
    for (std::int64_t y = tile.y_begin; y < tile.y_end; ++y) {
        const std::int64_t i = y - tile.y_begin;
        const std::int64_t begin = std::max(tile.x_begin, tile.span_begin[i]);
        const std::int64_t end = std::min(tile.x_end, tile.span_end[i]);
        if (begin >= end) continue;
        turn_row_narrow(t, row, y, begin, end,
                        tile.out + i * tile.out_pitch + (begin - tile.x_begin));
    }
}

}  // namespace

// Pictures from 4 GiB up: four columns at a time, the same subtraction,
// addition and halves-to-even rounding as the plain form, on the same table
// entries. The source offset (sy + b) * stride + (sx + a) is then formed in
// doubles biased by 2^52: every partial sum is an integer below 2^53 (inside a
// span the offset lies in the picture, far below 2^52 bytes), hence exact, and
// the biased sum's low bits are the offset itself.
__attribute__((target("avx2"))) void rotate_tile_avx2_wide(const RotationTables& t,
                                                           const RotationTile& tile) {
    const std::uint8_t* src = t.source;
    const __m256d stride = _mm256_set1_pd(static_cast<double>(t.stride));
    const __m256d origin = _mm256_set1_pd(kTwoTo52 + static_cast<double>(t.b * t.stride + t.a));
    const __m256i bias = _mm256_set1_epi64x(kTwoTo52Bits);
    alignas(32) long long offsets[4];

    for (std::int64_t y = tile.y_begin; y < tile.y_end; ++y) {
        const std::int64_t i = y - tile.y_begin;
        const std::int64_t begin = std::max(tile.x_begin, tile.span_begin[i]);
        const std::int64_t end = std::min(tile.x_end, tile.span_end[i]);
        if (begin >= end) continue;
        const __m256d vs = _mm256_set1_pd(t.vs[static_cast<std::size_t>(y)]);
        const __m256d vc = _mm256_set1_pd(t.vc[static_cast<std::size_t>(y)]);
        // Column begin + k of this row: products uc[k], us[k], pixel out[k].
        const double* uc = t.uc.data() + begin;
        const double* us = t.us.data() + begin;
        std::uint8_t* out = tile.out + i * tile.out_pitch + (begin - tile.x_begin);
        const std::int64_t n = end - begin;
        std::int64_t k = 0;
        for (; k + 4 <= n; k += 4) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(offsets),
                               source_offsets(uc + k, us + k, vs, vc, stride, origin, bias));
            for (int j = 0; j < 4; ++j) out[k + j] = src[offsets[j]];
        }
        turn_pixels(t, y, begin + k, end, out + k);
    }
}

// Pictures under 4 GiB take their offsets in 32-bit lanes, eight columns at a
// time; tiles of 8 and 16 columns (the narrow tile shape) keep their column
// products in registers.
__attribute__((target("avx2"))) void rotate_tile_avx2(const RotationTables& t,
                                                      const RotationTile& tile) {
    if (t.height * t.stride > (std::int64_t{1} << 32)) {
        rotate_tile_avx2_wide(t, tile);
        return;
    }
    const std::int64_t columns = tile.x_end - tile.x_begin;
    if (columns == 16) {
        turn_tile_narrow<2>(t, tile);
    } else if (columns == 8) {
        turn_tile_narrow<1>(t, tile);
    } else {
        turn_tile_narrow_rows(t, tile);
    }
}

}  // namespace pelscan
