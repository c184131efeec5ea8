/*
 * Turns one row of pixels into run-length codes appended to the output. Each public function wraps
 * its row in a small pixel class and passes it to encode_row, which cuts the row into defined
 * spans and skips. encode_span then picks the long runs out of a span, and put_stretch chooses the
 * cheaper form for what lies between them. The pixel classes supply the comparison and the stored
 * bytes, so the same templates serve 4, 8 and 24 bits. Nothing is kept from one row to the next.
 */
#include "conversions/rle_encoder.hpp"

#include <algorithm>
#include <cstring>

#include "bitmap/format/rle_codes.hpp"

namespace pelscan {

namespace {

constexpr auto kLongestRun = static_cast<std::size_t>(rle::kLongestRun);
// After an escape byte, the counts 0, 1 and 2 mean end of line, end of bitmap and delta, so a
// literal cannot be that short.
constexpr auto kShortestLiteral = static_cast<std::size_t>(rle::kShortestLiteral);

// A row of palette indices, 8 or 4 bits each.
class IndexPixels {
  public:
    IndexPixels(std::span<const std::uint8_t> p, bool four_bit) : p_(p), four_bit_(four_bit) {}

    std::size_t size() const { return p_.size(); }
    int pixel_bits() const { return four_bit_ ? 4 : 8; }
    // Bytes the value of a repeated code takes after its count byte; put_stretch uses it to price
    // runs.
    int code_unit() const { return 1; }
    // Whether pixel i + n goes on the run that starts at i: the same index
    // (RLE8), or two indices taking turns (RLE4).
    bool continues(std::size_t i, std::size_t n) const {
        // In RLE4 the pixel at n = 1 is compared with itself, so a run reaches two pixels whenever
        // two remain. Indices 1 2 1 2 3 give a run of 4: the fifth pixel is compared with the
        // first and differs.
        return p_[i + n] == p_[i + (four_bit_ ? n % 2 : 0)];
    }
    void put_value(std::size_t i, std::size_t n, std::vector<std::uint8_t>& out) const {
        if (!four_bit_) {
            out.push_back(p_[i]);
            return;
        }
        // A run of one pixel may be the last of the row, so p_[i + 1] is read only when the run
        // covers it.
        const std::uint8_t second = n > 1 ? p_[i + 1] : 0;
        out.push_back(static_cast<std::uint8_t>((p_[i] << 4) | (second & 0x0F)));
    }
    void put_data(std::size_t i, std::size_t n, std::vector<std::uint8_t>& out) const {
        if (!four_bit_) {
            out.insert(out.end(), p_.begin() + static_cast<std::ptrdiff_t>(i),
                       p_.begin() + static_cast<std::ptrdiff_t>(i + n));
            return;
        }
        // Two pixels share a byte, the first in the high half. An odd count leaves the last low
        // half 0: indices 1 2 3 become 0x12 0x30.
        for (std::size_t k = 0; k < n; k += 2) {
            const std::uint8_t low = k + 1 < n ? p_[i + k + 1] & 0x0F : 0;
            out.push_back(static_cast<std::uint8_t>((p_[i + k] << 4) | low));
        }
    }

  private:
    std::span<const std::uint8_t> p_;
    bool four_bit_;
};

// A row of RGBA words stored as blue, green, red triples.
class ColourPixels {
  public:
    explicit ColourPixels(std::span<const std::uint32_t> c) : c_(c) {}

    std::size_t size() const { return c_.size(); }
    static int pixel_bits() { return 24; }
    static int code_unit() { return 3; }
    bool continues(std::size_t i, std::size_t n) const {
        // The first three bytes in memory are red, green and blue, so colours that differ only in
        // alpha share a run.
        return std::memcmp(&c_[i + n], &c_[i], 3) == 0;  // alpha aside
    }
    void put_value(std::size_t i, std::size_t /*n*/, std::vector<std::uint8_t>& out) const {
        put_triple(c_[i], out);
    }
    void put_data(std::size_t i, std::size_t n, std::vector<std::uint8_t>& out) const {
        for (std::size_t k = 0; k < n; ++k) put_triple(c_[i + k], out);
    }

  private:
    static void put_triple(std::uint32_t word, std::vector<std::uint8_t>& out) {
        std::uint8_t rgba[4];
        // Copying the word to bytes keeps the memory order red, green, blue, alpha whatever the
        // byte order of the machine.
        std::memcpy(rgba, &word, 4);
        out.insert(out.end(), {rgba[2], rgba[1], rgba[0]});
    }

    std::span<const std::uint32_t> c_;
};

// The stretch of pixels one repeated code makes from pixel i.
template <class Pixels>
std::size_t run_at(const Pixels& p, std::size_t i, std::size_t end) {
    std::size_t n = 1;
    // The count must fit one byte, so a longer run is split over several codes. Callers pass i <
    // end, as the result is at least 1.
    const std::size_t most = std::min(end - i, kLongestRun);
    while (n < most && p.continues(i, n)) ++n;
    return n;
}

template <class Pixels>
void put_run(const Pixels& p, std::size_t i, std::size_t n, std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(n));
    p.put_value(i, n, out);
}

template <class Pixels>
std::size_t literal_bytes(const Pixels& p, std::size_t n) {
    return static_cast<std::size_t>(
        rle::literal_length(static_cast<std::int64_t>(n), p.pixel_bits()));
}

template <class Pixels>
void put_literal(const Pixels& p, std::size_t i, std::size_t n, std::vector<std::uint8_t>& out) {
    // Padding is measured from this code's own start, so the bytes already in out do not affect
    // it. Three RLE8 pixels take 2 + 3 bytes and one of padding.
    const std::size_t start = out.size();
    out.push_back(rle::kEscape);
    out.push_back(static_cast<std::uint8_t>(n));
    p.put_data(i, n, out);
    // Codes and data end on a 16-bit boundary.
    if ((out.size() - start) % 2 != 0) out.push_back(0);
}

// A stretch of short runs: as one or more literal runs, or as the runs
// themselves, whichever takes fewer bytes.
template <class Pixels>
void put_stretch(const Pixels& p, std::size_t i, std::size_t end, std::vector<std::uint8_t>& out) {
    const auto run_bytes = static_cast<std::size_t>(rle::run_length(p.code_unit()));
    std::size_t as_runs = 0;
    for (std::size_t k = i; k < end;) {
        k += run_at(p, k, end);
        as_runs += run_bytes;
    }
    std::size_t as_literals = 0;
    for (std::size_t k = i; k < end; k += kLongestRun) {
        const std::size_t n = std::min(end - k, kLongestRun);
        // A tail too short for a literal is priced at one run per pixel, the most it can cost,
        // since neighbouring pixels may still share a run.
        as_literals += n < kShortestLiteral ? run_bytes * n : literal_bytes(p, n);
    }
    // A tie goes to runs. Three different RLE8 pixels cost 6 bytes either way and stay runs; four
    // cost 8 as runs but 6 as a literal.
    if (as_runs <= as_literals) {
        for (std::size_t k = i; k < end;) {
            const std::size_t n = run_at(p, k, end);
            put_run(p, k, n, out);
            k += n;
        }
        return;
    }
    for (std::size_t k = i; k < end;) {
        std::size_t n = std::min(end - k, kLongestRun);
        // Only the tail can be this short. It goes out as runs, with k advancing by what each run
        // covered.
        if (n < kShortestLiteral) {
            n = run_at(p, k, end);
            put_run(p, k, n, out);
        } else {
            put_literal(p, k, n, out);
        }
        k += n;
    }
}

// Encodes defined pixels [i, end): runs of three or more pixels as runs, the
// short runs between them as stretches.
template <class Pixels>
void encode_span(const Pixels& p, std::size_t i, std::size_t end, std::vector<std::uint8_t>& out) {
    std::size_t stretch = i;
    while (i < end) {
        const std::size_t n = run_at(p, i, end);
        // Short runs are only stepped over here; stretch still marks where the unwritten pixels
        // begin.
        if (n < kShortestLiteral) {
            i += n;
            continue;
        }
        // The pending pixels must be written before the long run, as codes follow pixel order.
        if (stretch < i) put_stretch(p, stretch, i, out);
        put_run(p, i, n, out);
        i += n;
        stretch = i;
    }
    if (stretch < end) put_stretch(p, stretch, end, out);
}

void put_skip(std::size_t n, std::vector<std::uint8_t>& out) {
    while (n > 0) {
        const std::size_t step = std::min(n, kLongestRun);
        // A delta moves right by step and up or down by 0 rows. A skip of 300 pixels becomes
        // deltas of 255 and 45; a skip of 0 writes nothing.
        out.insert(out.end(), {rle::kEscape, rle::kDelta, static_cast<std::uint8_t>(step), 0});
        n -= step;
    }
}

template <class Pixels>
void encode_row(const Pixels& p, std::span<const std::uint8_t> defined,
                std::vector<std::uint8_t>& out, bool skips_reach_row_end) {
    const std::size_t width = p.size();
    if (defined.empty()) {
        encode_span(p, 0, width, out);
        return;
    }
    std::size_t x = 0;
    while (x < width) {
        std::size_t end = x;
        while (end < width && defined[end] != 0) ++end;
        // Writes nothing when the span is empty, as in a row that starts with skipped pixels.
        encode_span(p, x, end, out);
        std::size_t skip_end = end;
        while (skip_end < width && defined[skip_end] == 0) ++skip_end;
        if (skip_end == width) {  // the end of the row skips the rest
            // The comparison also keeps the unsigned subtraction from wrapping when no pixel is
            // left to skip. With 4 skipped pixels at the end, the delta covers 3 and the
            // end-of-line code the last.
            if (!skips_reach_row_end && skip_end - end > 1) put_skip(skip_end - end - 1, out);
            break;
        }
        put_skip(skip_end - end, out);
        x = skip_end;
    }
}

}  // namespace

void encode_rle_row(std::span<const std::uint8_t> indices, std::span<const std::uint8_t> defined,
                    bool four_bit, std::vector<std::uint8_t>& out, bool skips_reach_row_end) {
    encode_row(IndexPixels(indices, four_bit), defined, out, skips_reach_row_end);
}

void encode_rle24_row(std::span<const std::uint32_t> colours, std::span<const std::uint8_t> defined,
                      std::vector<std::uint8_t>& out, bool skips_reach_row_end) {
    encode_row(ColourPixels(colours), defined, out, skips_reach_row_end);
}

}  // namespace pelscan
