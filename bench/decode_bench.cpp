#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/box_reduction.hpp"
#include "bitmap/decoding/huffman_codes.hpp"

// The decoder's entry points on one 4096 x 4096 picture of every pixel form,
// written here byte by byte: the whole decode, the row-by-row pass that hands
// over no colours, and the reduction into the 240 x 180 preview box.

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::int32_t kSide = 4096;

// Smooth gradients with noise on a quarter of the pixels, so that run-length
// codes meet runs and literals as in a photograph. Channel k shifts the gradient.
std::uint8_t photo_like(std::int32_t x, std::int32_t y, int k = 0) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1U ^
                      static_cast<std::uint32_t>(y + 7919 * k) * 0x85EBCA77U;
    h ^= h >> 15;
    h *= 0x2C1B3C6DU;
    h ^= h >> 12;
    const std::uint32_t noise = (h & 3) == 0 ? (h >> 2) & 7 : 0;
    const auto smooth =
        static_cast<std::uint32_t>(x / (16 + 8 * k) + (y / 24) * 3 + ((x * y) >> (18 - k)));
    return static_cast<std::uint8_t>(smooth + noise);
}

void put(Bytes& out, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A bottom-up file: 14-byte file header, a header of `header_size` bytes with
// the masks inside it (or right after a 40-byte one), a table of `entries`.
struct Layout {
    int bits = 8;
    std::uint32_t compression = 0;
    std::uint32_t header_size = 40;
    std::vector<std::uint32_t> masks{};
    int entries = 0;
};

Bytes bmp_file(const Layout& l, const Bytes& pixels) {
    const std::size_t masks_after = l.header_size == 40 ? 4 * l.masks.size() : 0;
    const std::size_t table = 14 + l.header_size + masks_after;
    const std::size_t offset = table + 4 * static_cast<std::size_t>(l.entries);
    Bytes out(offset, 0);
    out[0] = 'B';
    out[1] = 'M';
    put(out, 2, static_cast<std::uint32_t>(offset + pixels.size()), 4);
    put(out, 10, static_cast<std::uint32_t>(offset), 4);
    put(out, 14, l.header_size, 4);
    put(out, 18, kSide, 4);
    put(out, 22, kSide, 4);
    put(out, 26, 1, 2);
    put(out, 28, static_cast<std::uint32_t>(l.bits), 2);
    put(out, 30, l.compression, 4);
    put(out, 34, static_cast<std::uint32_t>(pixels.size()), 4);
    put(out, 38, 2835, 4);
    put(out, 42, 2835, 4);
    put(out, 46, static_cast<std::uint32_t>(l.entries), 4);
    for (std::size_t i = 0; i < l.masks.size(); ++i) put(out, 54 + 4 * i, l.masks[i], 4);
    if (l.header_size >= 108) put(out, 70, 0x73524742, 4);  // LCS_sRGB
    for (int i = 0; i < l.entries; ++i) {
        const auto v = static_cast<std::uint32_t>(i * 255 / (l.entries - 1));
        put(out, table + 4 * i, v | ((v * 3 & 255) << 8) | ((255 - v) << 16), 4);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// Uncompressed rows, bottom row first, each padded to 4 bytes; `pixel`
// gives the stored bits of (x, y) as the low `bits` bits.
template <typename Pixel>
Bytes plain_rows(int bits, Pixel pixel) {
    const std::size_t stride = (static_cast<std::size_t>(kSide) * bits + 31) / 32 * 4;
    Bytes out(stride * kSide, 0);
    for (std::int32_t y = 0; y < kSide; ++y) {
        std::uint8_t* row = &out[stride * static_cast<std::size_t>(kSide - 1 - y)];
        for (std::int32_t x = 0; x < kSide; ++x) {
            const std::uint32_t value = pixel(x, y);
            if (bits < 8) {
                const std::int64_t bit = std::int64_t{x} * bits;
                row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - bits - bit % 8));
            } else {
                for (int b = 0; b < bits / 8; ++b) {
                    row[x * bits / 8 + b] = static_cast<std::uint8_t>(value >> (8 * b));
                }
            }
        }
    }
    return out;
}

// Run-length rows, bottom row first: runs of three or more equal pixels as
// runs, the pixels between them as literals (one or two as runs of 1), each
// row ended by end of line and the top row by end of bitmap. `value(out, p)`
// writes a run's value, `literal(out, row, from, count)` a literal's pixels.
template <typename Pixel, typename Value, typename Literal>
Bytes coded_rows(Pixel pixel, Value value, Literal literal) {
    Bytes out;
    std::vector<decltype(pixel(0, 0))> row(kSide);
    for (std::int32_t y = kSide - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < kSide; ++x) row[x] = pixel(x, y);
        const auto run_at = [&](std::int32_t x) {
            std::int32_t end = x;
            while (end < kSide && end - x < 255 && row[end] == row[x]) ++end;
            return end - x;
        };
        for (std::int32_t x = 0; x < kSide;) {
            if (const std::int32_t run = run_at(x); run >= 3) {
                out.push_back(static_cast<std::uint8_t>(run));
                value(out, row[x]);
                x += run;
                continue;
            }
            std::int32_t end = x;
            while (end < kSide && end - x < 255 && run_at(end) < 3) ++end;
            if (end - x < 3) {
                for (; x < end; ++x) {
                    out.push_back(1);
                    value(out, row[x]);
                }
                continue;
            }
            const std::size_t start = out.size();
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(end - x));
            literal(out, row, x, end - x);
            if ((out.size() - start) % 2 != 0) out.push_back(0);
            x = end;
        }
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);
    }
    return out;
}

// RLE8 or RLE4 codes of `index`.
Bytes rle_rows(int bits, std::uint8_t (*index)(std::int32_t, std::int32_t)) {
    return coded_rows(
        index,
        [bits](Bytes& out, std::uint8_t p) {
            out.push_back(bits == 8 ? p : static_cast<std::uint8_t>(p * 17));
        },
        [bits](Bytes& out, const std::vector<std::uint8_t>& row, std::int32_t from,
               std::int32_t count) {
            for (std::int32_t i = 0; i < count; i += 8 / bits) {
                const std::uint8_t low = i + 1 < count ? row[from + i + 1] : 0;
                out.push_back(bits == 8 ? row[from + i]
                                        : static_cast<std::uint8_t>(row[from + i] << 4 | low));
            }
        });
}

// OS/2 RLE24 codes of `colour`: runs and literals of blue, green, red triples.
Bytes rle24_rows(std::uint32_t (*colour)(std::int32_t, std::int32_t)) {
    const auto triple = [](Bytes& out, std::uint32_t c) {
        for (int b = 0; b < 3; ++b) out.push_back(static_cast<std::uint8_t>(c >> (8 * b)));
    };
    return coded_rows(colour, triple,
                      [&](Bytes& out, const std::vector<std::uint32_t>& row, std::int32_t from,
                          std::int32_t count) {
                          for (std::int32_t i = 0; i < count; ++i) triple(out, row[from + i]);
                      });
}

// Four 16-bit channels in s2.13 from an 8-bit picture, spread over 0..1.
Bytes rgba64_rows() {
    const std::size_t stride = static_cast<std::size_t>(kSide) * 8;
    Bytes out(stride * kSide, 0);
    for (std::int32_t y = 0; y < kSide; ++y) {
        std::uint8_t* row = &out[stride * static_cast<std::size_t>(kSide - 1 - y)];
        for (std::int32_t x = 0; x < kSide; ++x) {
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t v = k == 3 ? 8192 : photo_like(x, y, k) * 8192U / 255U;
                row[8 * x + 2 * k] = static_cast<std::uint8_t>(v);
                row[8 * x + 2 * k + 1] = static_cast<std::uint8_t>(v >> 8);
            }
        }
    }
    return out;
}

// OS/2 Huffman 1D: an end-of-line code, then alternating white (index 0) and
// black runs, bottom row first, the top bit of each byte first.
Bytes huffman_rows(std::uint8_t (*index)(std::int32_t, std::int32_t)) {
    using namespace pelscan::huffman_codes;
    std::string bits;
    const auto run = [&](std::int32_t length, int colour) {
        const auto& make_up = colour == 0 ? kWhiteMakeUp : kBlackMakeUp;
        for (; length >= 64; length -= std::min(length, 2560) / 64 * 64) {
            const std::int32_t step = std::min(length, 2560) / 64;
            bits += step >= 28 ? kExtendedMakeUp[step - 28] : make_up[step - 1];
        }
        bits += (colour == 0 ? kWhiteTerminating : kBlackTerminating)[length];
    };
    for (std::int32_t y = kSide - 1; y >= 0; --y) {
        bits += kEndOfLine;
        int colour = 0;
        for (std::int32_t x = 0; x < kSide;) {
            std::int32_t end = x;
            while (end < kSide && index(end, y) == colour) ++end;
            run(end - x, colour);
            colour ^= 1;
            x = end;
        }
    }
    Bytes out((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (bits[i] == '1') out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    }
    return out;
}

std::uint8_t index8(std::int32_t x, std::int32_t y) {
    return photo_like(x, y);
}
std::uint8_t index4(std::int32_t x, std::int32_t y) {
    return photo_like(x, y) >> 4;
}
std::uint8_t index1(std::int32_t x, std::int32_t y) {
    return (photo_like(x, y) >> 4) & 1;
}
std::uint32_t bgr(std::int32_t x, std::int32_t y) {
    return photo_like(x, y, 2) | photo_like(x, y, 1) << 8 | std::uint32_t{photo_like(x, y)} << 16;
}
std::uint32_t bgr565(std::int32_t x, std::int32_t y) {
    return photo_like(x, y, 2) >> 3 | (photo_like(x, y, 1) >> 2) << 5 |
           (photo_like(x, y) >> 3) << 11;
}
std::uint32_t bgra(std::int32_t x, std::int32_t y) {
    return bgr(x, y) | std::uint32_t{photo_like(x, y, 3)} << 24;
}

struct Form {
    const char* name;
    Bytes (*make)();
};

const Form kForms[] = {
    {"1-bit", [] { return bmp_file({.bits = 1, .entries = 2}, plain_rows(1, index1)); }},
    {"4-bit", [] { return bmp_file({.bits = 4, .entries = 16}, plain_rows(4, index4)); }},
    {"8-bit", [] { return bmp_file({.bits = 8, .entries = 256}, plain_rows(8, index8)); }},
    {"24-bit", [] { return bmp_file({.bits = 24}, plain_rows(24, bgr)); }},
    {"16-bit-565",
     [] {
         return bmp_file({.bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}},
                         plain_rows(16, bgr565));
     }},
    {"32-bit", [] { return bmp_file({.bits = 32}, plain_rows(32, bgr)); }},
    {"32-bit-alpha",
     [] {
         return bmp_file({.bits = 32,
                          .compression = 3,
                          .header_size = 108,
                          .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
                         plain_rows(32, bgra));
     }},
    {"RLE8",
     [] { return bmp_file({.bits = 8, .compression = 1, .entries = 256}, rle_rows(8, index8)); }},
    {"RLE4",
     [] { return bmp_file({.bits = 4, .compression = 2, .entries = 16}, rle_rows(4, index4)); }},
    {"RLE24",
     [] { return bmp_file({.bits = 24, .compression = 4, .header_size = 64}, rle24_rows(bgr)); }},
    {"64-bit", [] { return bmp_file({.bits = 64, .header_size = 124}, rgba64_rows()); }},
    {"Huffman-1D",
     [] {
         return bmp_file({.bits = 1, .compression = 3, .header_size = 64, .entries = 2},
                         huffman_rows(index1));
     }},
};

// The picture of form i, the last one made kept (the benchmarks run form by form).
const Bytes& picture(std::size_t i) {
    static std::optional<std::pair<std::size_t, Bytes>> kept;
    if (!kept || kept->first != i) kept.emplace(i, kForms[i].make());
    return kept->second;
}

bool decodes(benchmark::State& state, const pelscan::DecodeReport& report) {
    if (report.decoded && report.undefined_pixels == 0 && report.out_of_range_pixels == 0)
        return true;
    state.SkipWithError("the picture does not decode whole");
    return false;
}

void BM_DecodeWhole(benchmark::State& state, std::size_t form) {
    const Bytes& bytes = picture(form);
    for (auto _ : state) {
        const pelscan::DecodedImage image = pelscan::decode_bmp(bytes);
        if (!decodes(state, image)) break;
        benchmark::DoNotOptimize(image.indices.data());
        benchmark::DoNotOptimize(image.rgba.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_DecodeRows(benchmark::State& state, std::size_t form) {
    const Bytes& bytes = picture(form);
    for (auto _ : state) {
        const pelscan::DecodeReport report = pelscan::decode_bmp_rows(
            bytes, [](const pelscan::DecodeReport&) {},
            [](const pelscan::DecodedRow& row) { benchmark::DoNotOptimize(row.y); },
            pelscan::RowColours::none);
        if (!decodes(state, report)) break;
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

// As render --box 240x180 sizes and reduces the picture.
void BM_DecodeReduced(benchmark::State& state, std::size_t form) {
    const Bytes& bytes = picture(form);
    const pelscan::PictureSize box = pelscan::fit_into_box(kSide, kSide, 240, 180);
    for (auto _ : state) {
        const pelscan::ReducedPicture reduced =
            pelscan::decode_reduced(bytes, box.width, box.height);
        if (!decodes(state, reduced.report)) break;
        benchmark::DoNotOptimize(reduced.rgba.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

}  // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, void (*)(benchmark::State&, std::size_t)> entry_points[] = {
        {"decode_bmp", BM_DecodeWhole},
        {"decode_bmp_rows", BM_DecodeRows},
        {"decode_reduced_240x180", BM_DecodeReduced},
    };
    for (std::size_t form = 0; form < std::size(kForms); ++form) {
        for (const auto& [name, run] : entry_points) {
            // Appended piece by piece: GCC 12 warns falsely of an overlap on a + chain.
            std::string title = name;
            title.append("/").append(kForms[form].name);
            benchmark::RegisterBenchmark(title.c_str(), run, form)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
