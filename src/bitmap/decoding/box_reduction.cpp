#include "bitmap/decoding/box_reduction.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelscan {

namespace {

// 16-bit column sums take this many rows of 8-bit values before they must be
// folded into wider sums (257 x 255 = 65535).
constexpr int kRowsPerColumnSum = 257;

// Adds a row of bytes to 16-bit sums, element by element.
void add_row(const std::uint8_t* src, std::uint16_t* sums, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        auto* low = reinterpret_cast<__m128i*>(sums + i);
        auto* high = reinterpret_cast<__m128i*>(sums + i + 8);
        _mm_storeu_si128(low, _mm_add_epi16(_mm_loadu_si128(low), _mm_unpacklo_epi8(v, zero)));
        _mm_storeu_si128(high, _mm_add_epi16(_mm_loadu_si128(high), _mm_unpackhi_epi8(v, zero)));
    }
#endif
    for (; i < n; ++i) sums[i] = static_cast<std::uint16_t>(sums[i] + src[i]);
}

// round(num / den) with halves up; den > 0.
std::uint64_t rounded_quotient(std::uint64_t num, std::uint64_t den) {
    return (2 * num + den) / (2 * den);
}

class Reducer {
  public:
    Reducer(std::int64_t width, std::int64_t height, std::int64_t out_width,
            std::int64_t out_height, bool alpha)
        : width_(width),
          height_(height),
          out_width_(out_width),
          out_height_(out_height),
          alpha_(alpha),
          rgba_(static_cast<std::size_t>(out_width * out_height * 4), 0),
          bin_start_(static_cast<std::size_t>(out_width + 1)),
          bin_sums_(static_cast<std::size_t>(out_width * 4), 0) {
        for (std::int64_t b = 0; b <= out_width; ++b) {
            // The first column x with x * out_width / width >= b.
            bin_start_[static_cast<std::size_t>(b)] = (b * width + out_width - 1) / out_width;
        }
        if (!alpha_ && !identity()) column_sums_.assign(static_cast<std::size_t>(width * 4), 0);
    }

    void take(const DecodedRow& row) {
        if (identity()) {
            copy_row(row);
            return;
        }
        const std::int64_t box_row = row.y * out_height_ / height_;
        if (box_row != box_row_) finish_box_row();
        box_row_ = box_row;
        rows_in_box_row_ += 1;
        if (row.rgba.empty()) {
            fold_indices(row);
            return;
        }
        if (alpha_) {
            fold_premultiplied(row.rgba.data());
            return;
        }
        add_row(row.rgba.data(), column_sums_.data(), column_sums_.size());
        if (++rows_in_column_sums_ == kRowsPerColumnSum) fold_column_sums();
    }

    std::vector<std::uint8_t> finish() {
        if (!identity()) finish_box_row();
        return std::move(rgba_);
    }

  private:
    bool identity() const { return out_width_ == width_ && out_height_ == height_; }

    // Column sums into the sums of the output columns.
    void fold_column_sums() {
        if (rows_in_column_sums_ == 0) return;
        const std::uint16_t* sums = column_sums_.data();
        for (std::int64_t b = 0; b < out_width_; ++b) {
            std::uint64_t s[4] = {0, 0, 0, 0};
            for (std::int64_t x = bin_start_[static_cast<std::size_t>(b)];
                 x < bin_start_[static_cast<std::size_t>(b + 1)]; ++x) {
                for (int c = 0; c < 4; ++c) s[c] += sums[4 * x + c];
            }
            for (int c = 0; c < 4; ++c) bin_sums_[static_cast<std::size_t>(4 * b + c)] += s[c];
        }
        std::fill(column_sums_.begin(), column_sums_.end(), 0);
        rows_in_column_sums_ = 0;
    }

    // A row kept as it is.
    void copy_row(const DecodedRow& row) {
        std::uint8_t* out = rgba_.data() + row.y * width_ * 4;
        if (!row.rgba.empty()) {
            std::memcpy(out, row.rgba.data(), row.rgba.size());
            return;
        }
        for (std::size_t x = 0; x < row.indices.size(); ++x, out += 4) {
            if (row.defined[x])
                std::memcpy(out, row.palette.data() + 4 * std::size_t{row.indices[x]}, 4);
        }
    }

    // An indexed row, its colours looked up here: each colour is one 64-bit
    // word with a 16-bit lane per channel, so a pixel costs one addition.
    // Lanes hold 257 values of 255; a run of kIndexRun pixels fits in two sums.
    static constexpr std::int64_t kIndexRun = 256;
    static constexpr std::int64_t kPairsFromWidth = 2048;

    void fold_indices(const DecodedRow& row) {
        if (lane_palette_.empty()) {
            lane_palette_.resize(256);
            for (std::size_t i = 0; i < 256; ++i) {
                const std::uint8_t* c = row.palette.data() + 4 * i;
                lane_palette_[i] = std::uint64_t{c[0]} | (std::uint64_t{c[1]} << 16) |
                                   (std::uint64_t{c[2]} << 32) | (std::uint64_t{c[3]} << 48);
            }
        }
        // A wide picture takes its indices two at a time: one look-up in a
        // table of the 65 536 pairs' summed lanes (512 KiB, made once) for two pixels.
        if (pair_palette_.empty() && width_ >= kPairsFromWidth) {
            pair_palette_.resize(std::size_t{1} << 16);
            for (std::size_t p = 0; p < pair_palette_.size(); ++p) {
                pair_palette_[p] = lane_palette_[p & 0xFF] + lane_palette_[p >> 8];
            }
        }
        const std::uint64_t* colours = lane_palette_.data();
        const std::uint64_t* pairs = pair_palette_.empty() ? nullptr : pair_palette_.data();
        const std::uint8_t* idx = row.indices.data();
        const std::uint8_t* defined = row.defined.data();
        const bool all_defined = row.undefined == 0;
        for (std::int64_t b = 0; b < out_width_; ++b) {
            const std::int64_t end = bin_start_[static_cast<std::size_t>(b + 1)];
            std::uint64_t* sums = bin_sums_.data() + 4 * b;
            for (std::int64_t x = bin_start_[static_cast<std::size_t>(b)]; x < end;) {
                const std::int64_t stop = std::min(end, x + kIndexRun);
                std::uint64_t s0 = 0;
                std::uint64_t s1 = 0;
                if (all_defined && pairs != nullptr) {
                    for (; x + 3 < stop; x += 4) {
                        s0 += pairs[idx[x] | (idx[x + 1] << 8)];
                        s1 += pairs[idx[x + 2] | (idx[x + 3] << 8)];
                    }
                    for (; x < stop; ++x) s0 += colours[idx[x]];
                } else if (all_defined) {
                    for (; x + 1 < stop; x += 2) {
                        s0 += colours[idx[x]];
                        s1 += colours[idx[x + 1]];
                    }
                    if (x < stop) s0 += colours[idx[x++]];
                } else {
                    // Undefined pixels add nothing (their alpha is 0 too).
                    for (; x < stop; ++x) s0 += defined[x] ? colours[idx[x]] : 0;
                }
                const std::uint64_t s = s0 + s1;
                sums[0] += s & 0xFFFF;
                sums[1] += (s >> 16) & 0xFFFF;
                sums[2] += (s >> 32) & 0xFFFF;
                sums[3] += s >> 48;
            }
        }
    }

    // A row with real alpha: colours weighted by their alpha as they are added.
    void fold_premultiplied(const std::uint8_t* px) {
        for (std::int64_t b = 0; b < out_width_; ++b) {
            std::uint64_t s[4] = {0, 0, 0, 0};
            for (std::int64_t x = bin_start_[static_cast<std::size_t>(b)];
                 x < bin_start_[static_cast<std::size_t>(b + 1)]; ++x) {
                const std::uint8_t* p = px + 4 * x;
                const std::uint64_t a = p[3];
                s[0] += p[0] * a;
                s[1] += p[1] * a;
                s[2] += p[2] * a;
                s[3] += a;
            }
            for (int c = 0; c < 4; ++c) bin_sums_[static_cast<std::size_t>(4 * b + c)] += s[c];
        }
    }

    void finish_box_row() {
        if (rows_in_box_row_ == 0) return;
        if (!alpha_) fold_column_sums();
        // Without real alpha a defined pixel's alpha is 255 and an undefined
        // pixel is all 0: the plain colour sums are the alpha-weighted ones / 255.
        const std::uint64_t weight = alpha_ ? 1 : 255;
        std::uint8_t* out = rgba_.data() + box_row_ * out_width_ * 4;
        for (std::int64_t b = 0; b < out_width_; ++b) {
            const std::uint64_t* s = bin_sums_.data() + 4 * b;
            const auto columns =
                static_cast<std::uint64_t>(bin_start_[static_cast<std::size_t>(b + 1)] -
                                           bin_start_[static_cast<std::size_t>(b)]);
            const std::uint64_t n = columns * static_cast<std::uint64_t>(rows_in_box_row_);
            const std::uint64_t alpha_sum = s[3];
            for (int c = 0; c < 3; ++c) {
                out[4 * b + c] =
                    alpha_sum == 0
                        ? 0
                        : static_cast<std::uint8_t>(rounded_quotient(s[c] * weight, alpha_sum));
            }
            out[4 * b + 3] = static_cast<std::uint8_t>(rounded_quotient(alpha_sum, n));
        }
        std::fill(bin_sums_.begin(), bin_sums_.end(), 0);
        rows_in_box_row_ = 0;
    }

    std::int64_t width_, height_, out_width_, out_height_;
    bool alpha_;
    std::vector<std::uint8_t> rgba_;
    std::vector<std::int64_t> bin_start_;
    std::vector<std::uint64_t> bin_sums_;      // out_width x 4
    std::vector<std::uint16_t> column_sums_;   // width x 4, opaque pictures only
    std::vector<std::uint64_t> lane_palette_;  // indexed pictures: colours in 16-bit lanes
    std::vector<std::uint64_t> pair_palette_;  // the same for pairs of indices, wide pictures
    int rows_in_column_sums_ = 0;
    std::int64_t box_row_ = -1;
    std::int64_t rows_in_box_row_ = 0;
};

}  // namespace

PictureSize fit_into_box(std::int64_t width, std::int64_t height, std::int64_t box_width,
                         std::int64_t box_height) {
    if (width <= 0 || height <= 0 || box_width <= 0 || box_height <= 0) return {};
    const double w = static_cast<double>(width);
    const double h = static_cast<double>(height);
    const double bw = static_cast<double>(box_width);
    const double bh = static_cast<double>(box_height);
    // The same comparison and formulas as the preview box's.
    double fw = bh * w / h;
    double fh = bh;
    if (w / h > bw / bh) {
        fw = bw;
        fh = bw / w * h;
    }
    const auto whole = [](double v, std::int64_t limit) {
        return std::clamp<std::int64_t>(std::llround(v), 1, limit);
    };
    return {whole(fw, width), whole(fh, height)};
}

ReducedPicture decode_reduced(std::span<const std::uint8_t> bytes, std::int64_t max_width,
                              std::int64_t max_height) {
    SpanSource source(bytes);
    return decode_reduced(source, max_width, max_height);
}

ReducedPicture decode_reduced(ByteSource& source, std::int64_t max_width, std::int64_t max_height,
                              std::int64_t element, AlphaMode alpha) {
    ReducedPicture picture;
    std::optional<Reducer> reducer;
    std::optional<AlphaRewriter> rewriter;
    std::vector<std::uint8_t> rewritten;
    const auto start = [&](const DecodeReport& report) {
        // The decoder has checked the picture's size against the file.
        picture.width = std::clamp<std::int64_t>(max_width, 1, report.width);
        picture.height = std::clamp<std::int64_t>(max_height, 1, report.height);
        rewriter.emplace(alpha, report.alpha, report.layout.bit_count);
        reducer.emplace(report.width, report.height, picture.width, picture.height,
                        rewriter->gives_alpha(report.has_alpha));
    };
    const auto take = [&](const DecodedRow& row) {
        if (!rewriter->changes_pictures() || row.rgba.empty()) {
            reducer->take(row);
            return;
        }
        rewritten.assign(row.rgba.begin(), row.rgba.end());
        rewriter->rewrite(rewritten, row.defined, row.stored);
        DecodedRow changed = row;
        changed.rgba = rewritten;
        reducer->take(changed);
    };
    // An indexed picture is summed from its indices and palette.
    picture.report = decode_bmp_rows(source, start, take, RowColours::indices_if_indexed, element);
    if (reducer) {
        picture.rgba = reducer->finish();
    } else {
        picture.width = 0;
        picture.height = 0;
    }
    return picture;
}

}  // namespace pelscan
