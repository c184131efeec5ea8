/*
 * Times picture rotation and the counting of index values on square pictures with one byte per
 * pixel, and sets each beside a reference or plain-loop version run on the same pixels. Each
 * benchmark gets its picture from view_of() before its timed loop starts, so loading or generating
 * pixels is not measured. The timed work hands its progress texts to take_caption(), so the cost
 * of building them stays in the figures. The registrations at the end supply the arguments that
 * the functions read by position through state.range().
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bitmap/files/file_access.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "conversions/rotation_kernel.hpp"
#include "reports/index_frequency.hpp"
#include "support/rotation_oracle.hpp"

namespace {

using pelscan::PixelIndexView;
using pelscan::testing::PixelIndexMatrix;

// One square picture per side, made once. PELSCAN_BENCH_PICTURE may name an
// 8-bit BMP of that side (compare_anchors.py hands the anchors the same one);
// otherwise random bytes from a Mersenne twister seeded with the side.
struct Picture {
    std::vector<std::uint8_t> bytes;
    // Points into the heap buffer of `bytes`. Moving a Picture keeps that buffer and so the view,
    // but a copy's view would still point into the original's bytes.
    PixelIndexView view;
};

Picture load_or_make(std::int64_t side) {
    Picture picture;
    if (const char* path = std::getenv("PELSCAN_BENCH_PICTURE")) {
        picture.bytes = pelscan::read_whole_file(path);
        const auto rows = pelscan::index_pixel_rows(pelscan::read_bmp_layout(picture.bytes));
        // A file of another side, or one without index rows, falls through, and its bytes are
        // replaced below. With a 2048 picture named, the 8192 benchmarks therefore still run on
        // random bytes.
        if (rows && rows->width == side && rows->rows == side) {
            picture.view = pelscan::view_pixel_rows(picture.bytes, *rows);
            return picture;
        }
    }
    picture.bytes.resize(static_cast<std::size_t>(side * side));
    std::mt19937_64 random(static_cast<std::uint64_t>(side));
    // Each draw fills eight bytes, so side * side must be a multiple of 8 or the last round writes
    // past the end; 2048 and 8192 both qualify. Shifting takes the low byte first whatever the
    // machine's byte order.
    for (std::size_t i = 0; i < picture.bytes.size(); i += 8) {
        const std::uint64_t eight = random();
        for (std::size_t k = 0; k < 8; ++k) {
            picture.bytes[i + k] = static_cast<std::uint8_t>(eight >> (8 * k));
        }
    }
    picture.view = {picture.bytes.data(), side, side, side};
    return picture;
}

PixelIndexView view_of(std::int64_t side) {
    // The first call makes both pictures, even when a filter selects one side only. Any side other
    // than 8192 gets the 2048 picture, so a new size needs its own entry here.
    static Picture small = load_or_make(2048);
    static Picture large = load_or_make(8192);
    return side == 8192 ? large.view : small.view;
}

// The window shows each caption; here the caption is built and handed over like there.
void take_caption(const std::string& text) {
    benchmark::DoNotOptimize(text.data());
}

void BM_Rotate(benchmark::State& state) {
    const PixelIndexView source = view_of(state.range(0));
    const double degrees = static_cast<double>(state.range(1));
    for (auto _ : state) {
        PixelIndexMatrix turned = pelscan::testing::rotate_matrix(source, degrees, take_caption);
        benchmark::DoNotOptimize(turned.indices.data());
    }
}

void BM_RotateReference(benchmark::State& state) {
    const PixelIndexView source = view_of(state.range(0));
    const double degrees = static_cast<double>(state.range(1));
    for (auto _ : state) {
        PixelIndexMatrix turned =
            pelscan::testing::rotate_matrix_reference(source, degrees, take_caption);
        benchmark::DoNotOptimize(turned.indices.data());
    }
}

// Tile shapes at one angle, to choose rotation_tile_shape()'s answers.
void BM_RotateTiles(benchmark::State& state) {
    // The side is fixed here, so range(0) is the angle, not the side as in the other benchmarks.
    const PixelIndexView source = view_of(8192);
    const double degrees = static_cast<double>(state.range(0));
    const pelscan::RotationTileShape shape{state.range(1), state.range(2)};
    // Picked once, outside the timed loop, so only the rotation itself is measured.
    const pelscan::RotationTileKernel kernel = pelscan::fastest_rotation_kernel();
    for (auto _ : state) {
        PixelIndexMatrix turned =
            pelscan::testing::rotate_matrix_with(source, degrees, take_caption, kernel, shape);
        benchmark::DoNotOptimize(turned.indices.data());
    }
}

void BM_Frequency(benchmark::State& state) {
    const PixelIndexView pixels = view_of(state.range(0));
    for (auto _ : state) {
        pelscan::IndexCounts counts = pelscan::count_index_frequency(pixels, take_caption);
        benchmark::DoNotOptimize(counts.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_FrequencyPlainLoop(benchmark::State& state) {
    const PixelIndexView pixels = view_of(state.range(0));
    for (auto _ : state) {
        pelscan::IndexCounts counts{};
        for (std::int64_t y = 0; y < pixels.height; ++y) {
            take_caption(pelscan::row_progress_text(y, pixels.height));
            // Stepping by stride rather than width keeps this right for views whose rows are not
            // packed.
            const std::uint8_t* row = pixels.data + y * pixels.stride;
            for (std::int64_t x = 0; x < pixels.width; ++x) ++counts[row[x]];
        }
        benchmark::DoNotOptimize(counts.data());
    }
    // One byte per pixel: side 8192 counts 67,108,864 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(0));
}

}  // namespace

BENCHMARK(BM_Rotate)->ArgsProduct({{2048, 8192}, {30, 90}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateReference)->ArgsProduct({{2048, 8192}, {30, 90}})->Unit(benchmark::kMillisecond);
// The product gives 2 * 4 * 5 = 40 cases; the largest second shape value, 8192, equals the
// picture's side.
BENCHMARK(BM_RotateTiles)
    ->ArgsProduct({{30, 90}, {16, 32, 64, 128}, {16, 64, 128, 512, 8192}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frequency)->Arg(2048)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrequencyPlainLoop)->Arg(2048)->Arg(8192)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
