#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "conversions/rotation_kernel.hpp"

namespace pelscan {

namespace {

constexpr double kTwoTo52 = 4503599627370496.0;
constexpr long long kTwoTo52Bits = 0x4330000000000000LL;  // the bits of 2^52
constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;

// The source offsets of the four columns whose products start at uc and us.
__attribute__((target("avx2"))) inline __m256i source_offsets(const double* uc, const double* us,
                                                              __m256d vs, __m256d vc,
                                                              __m256d stride, __m256d origin,
                                                              __m256i bias) {
    const __m256d fx = _mm256_round_pd(_mm256_sub_pd(_mm256_loadu_pd(uc), vs), kNearest);
    const __m256d fy = _mm256_round_pd(_mm256_add_pd(_mm256_loadu_pd(us), vc), kNearest);
    const __m256d at = _mm256_add_pd(_mm256_mul_pd(fy, stride), _mm256_add_pd(fx, origin));
    return _mm256_sub_epi64(_mm256_castpd_si256(at), bias);
}

}  // namespace

// Four columns at a time: the same subtraction, addition and halves-to-even
// rounding as the plain form, on the same table entries. The source offset
// (sy + b) * stride + (sx + a) is then formed in doubles biased by 2^52: every
// partial sum is an integer below 2^53 (inside a span the offset lies in the
// picture, far below 2^52 bytes), hence exact, and the biased sum's low bits
// are the offset itself. The bytes are then fetched one at a time; hardware
// gathers are slower here.
__attribute__((target("avx2"))) void rotate_tile_avx2(const RotationTables& t,
                                                      const RotationTile& tile) {
    const std::uint8_t* src = t.source;
    const __m256d stride = _mm256_set1_pd(static_cast<double>(t.stride));
    const __m256d origin = _mm256_set1_pd(kTwoTo52 + static_cast<double>(t.b * t.stride + t.a));
    const __m256i bias = _mm256_set1_epi64x(kTwoTo52Bits);
    alignas(32) long long offsets[8];

    for (std::int64_t y = tile.y_begin; y < tile.y_end; ++y) {
        const std::int64_t i = y - tile.y_begin;
        const std::int64_t begin = std::max(tile.x_begin, tile.span_begin[i]);
        const std::int64_t end = std::min(tile.x_end, tile.span_end[i]);
        if (begin >= end) continue;
        const double vs_y = t.vs[static_cast<std::size_t>(y)];
        const double vc_y = t.vc[static_cast<std::size_t>(y)];
        const __m256d vs = _mm256_set1_pd(vs_y);
        const __m256d vc = _mm256_set1_pd(vc_y);
        // Column begin + k of this row: products uc[k], us[k], pixel out[k].
        const double* uc = t.uc.data() + begin;
        const double* us = t.us.data() + begin;
        std::uint8_t* out = tile.out + i * tile.out_pitch + (begin - tile.x_begin);
        const std::int64_t n = end - begin;

        std::int64_t k = 0;
        for (; k + 8 <= n; k += 8) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(offsets),
                               source_offsets(uc + k, us + k, vs, vc, stride, origin, bias));
            _mm256_store_si256(
                reinterpret_cast<__m256i*>(offsets + 4),
                source_offsets(uc + k + 4, us + k + 4, vs, vc, stride, origin, bias));
            const std::uint64_t eight = static_cast<std::uint64_t>(src[offsets[0]]) |
                                        static_cast<std::uint64_t>(src[offsets[1]]) << 8 |
                                        static_cast<std::uint64_t>(src[offsets[2]]) << 16 |
                                        static_cast<std::uint64_t>(src[offsets[3]]) << 24 |
                                        static_cast<std::uint64_t>(src[offsets[4]]) << 32 |
                                        static_cast<std::uint64_t>(src[offsets[5]]) << 40 |
                                        static_cast<std::uint64_t>(src[offsets[6]]) << 48 |
                                        static_cast<std::uint64_t>(src[offsets[7]]) << 56;
            std::memcpy(out + k, &eight, sizeof eight);
        }
        if (k + 4 <= n) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(offsets),
                               source_offsets(uc + k, us + k, vs, vc, stride, origin, bias));
            for (int j = 0; j < 4; ++j) out[k + j] = src[offsets[j]];
            k += 4;
        }
        for (; k < n; ++k) {
            const auto sx = static_cast<std::int64_t>(round_half_even(uc[k] - vs_y)) + t.a;
            const auto sy = static_cast<std::int64_t>(round_half_even(us[k] + vc_y)) + t.b;
            out[k] = src[sy * t.stride + sx];
        }
    }
}

}  // namespace pelscan
