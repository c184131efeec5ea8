#include "bitmap/decoding/bgr_rows.hpp"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pelscan {

namespace {

void bgr24_plain(const std::uint8_t* src, std::uint8_t* out, std::size_t n) {
    for (std::size_t x = 0; x < n; ++x, src += 3, out += 4) {
        out[0] = src[2];
        out[1] = src[1];
        out[2] = src[0];
        out[3] = 255;
    }
}

#if defined(__x86_64__)
// Four pixels a shuffle: 16 bytes are loaded for 12, so the loop stops while
// a whole load still lies inside the row and the plain form does the rest.
__attribute__((target("ssse3"))) void bgr24_ssse3(const std::uint8_t* src, std::uint8_t* out,
                                                  std::size_t n) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t x = 0;
    for (; x + 6 <= n; x += 4) {
        const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        const __m128i rgba = _mm_or_si128(_mm_shuffle_epi8(bgr, order), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), rgba);
    }
    bgr24_plain(src + 3 * x, out + 4 * x, n - x);
}
#endif

using Converter = void (*)(const std::uint8_t*, std::uint8_t*, std::size_t);

Converter best_converter() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("ssse3")) return bgr24_ssse3;
#endif
    return bgr24_plain;
}

}  // namespace

void bgr24_to_rgba(const std::uint8_t* src, std::uint8_t* out, std::size_t n) {
    static const Converter convert = best_converter();
    convert(src, out, n);
}

}  // namespace pelscan
