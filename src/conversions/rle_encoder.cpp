/*
 * Turns one row of palette indices into run, literal and skip codes appended to a byte vector. The
 * row is cut into spans of defined pixels with skips between them; each span is cut again into
 * runs of three or more pixels and the stretches of shorter runs around them. A stretch is
 * measured both ways before any of it is written. No state outlives a call, so the output order is
 * simply the order of the appends.
 */
#include "conversions/rle_encoder.hpp"

#include <algorithm>

namespace pelscan {

namespace {

// The largest count one byte holds; it caps runs, literals and skips alike.
constexpr std::size_t kLongestRun = 255;
constexpr std::size_t kShortestLiteral = 3;  // 0,1 and 0,2 are other codes

// A stretch of pixels one repeated code makes: all the same (RLE8), or two
// colours taking turns (RLE4).
std::size_t run_at(std::span<const std::uint8_t> p, std::size_t i, std::size_t end, bool four_bit) {
    // With four_bit, the pixel at n = 1 is compared with itself, so two remaining pixels always
    // make a run: 5 7 5 7 7 gives 4, and 5 7 gives 2.
    std::size_t n = 1;
    const std::size_t most = std::min(end - i, kLongestRun);
    while (n < most && p[i + n] == p[i + (four_bit ? n % 2 : 0)]) ++n;
    return n;
}

void put_run(std::span<const std::uint8_t> p, std::size_t i, std::size_t n, bool four_bit,
             std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(n));
    if (!four_bit) {
        out.push_back(p[i]);
        return;
    }
    // A run of one has no second colour, and reading p[i + 1] could pass the end of the row.
    // Colours 5 and 7 pack as 0x57.
    const std::uint8_t second = n > 1 ? p[i + 1] : 0;
    out.push_back(static_cast<std::uint8_t>((p[i] << 4) | (second & 0x0F)));
}

std::size_t literal_bytes(std::size_t n, bool four_bit) {
    // Five pixels at four bits need 3 data bytes, padded to 4, so 6 in all. This must agree with
    // what put_literal writes.
    const std::size_t data = four_bit ? (n + 1) / 2 : n;
    return 2 + data + data % 2;  // codes and data end on a 16-bit boundary
}

void put_literal(std::span<const std::uint8_t> p, std::size_t i, std::size_t n, bool four_bit,
                 std::vector<std::uint8_t>& out) {
    out.push_back(kRleEscape);
    out.push_back(static_cast<std::uint8_t>(n));
    std::size_t data = n;
    if (four_bit) {
        data = (n + 1) / 2;
        for (std::size_t k = 0; k < n; k += 2) {
            const std::uint8_t low = k + 1 < n ? p[i + k + 1] & 0x0F : 0;
            out.push_back(static_cast<std::uint8_t>((p[i + k] << 4) | low));
        }
    } else {
        out.insert(out.end(), p.begin() + static_cast<std::ptrdiff_t>(i),
                   p.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    if (data % 2 != 0) out.push_back(0);
}

// A stretch of short runs: as one or more literal runs, or as the runs
// themselves, whichever takes fewer bytes.
void put_stretch(std::span<const std::uint8_t> p, std::size_t i, std::size_t end, bool four_bit,
                 std::vector<std::uint8_t>& out) {
    std::size_t as_runs = 0;
    for (std::size_t k = i; k < end;) {
        k += run_at(p, k, end, four_bit);
        as_runs += 2;
    }
    std::size_t as_literals = 0;
    for (std::size_t k = i; k < end; k += kLongestRun) {
        const std::size_t n = std::min(end - k, kLongestRun);
        // A tail of one or two pixels is too short for a literal, so it is costed at its worst,
        // one run per pixel.
        as_literals += n < kShortestLiteral ? 2 * n : literal_bytes(n, four_bit);
    }
    if (as_runs <= as_literals) {
        for (std::size_t k = i; k < end;) {
            const std::size_t n = run_at(p, k, end, four_bit);
            put_run(p, k, n, four_bit, out);
            k += n;
        }
        return;
    }
    for (std::size_t k = i; k < end;) {
        std::size_t n = std::min(end - k, kLongestRun);
        if (n < kShortestLiteral) {
            // Two equal pixels go out as one run here; two different RLE8 pixels take another pass
            // of the loop.
            n = run_at(p, k, end, four_bit);
            put_run(p, k, n, four_bit, out);
        } else {
            put_literal(p, k, n, four_bit, out);
        }
        k += n;
    }
}

// Encodes defined pixels [i, end): runs of three or more pixels as runs, the
// short runs between them as stretches.
void encode_span(std::span<const std::uint8_t> p, std::size_t i, std::size_t end, bool four_bit,
                 std::vector<std::uint8_t>& out) {
    std::size_t stretch = i;
    while (i < end) {
        const std::size_t n = run_at(p, i, end, four_bit);
        if (n < kShortestLiteral) {
            i += n;
            continue;
        }
        // The pending short runs must be written before this run to keep the pixels in order.
        if (stretch < i) put_stretch(p, stretch, i, four_bit, out);
        put_run(p, i, n, four_bit, out);
        i += n;
        stretch = i;
    }
    if (stretch < end) put_stretch(p, stretch, end, four_bit, out);
}

void put_skip(std::size_t n, std::vector<std::uint8_t>& out) {
    while (n > 0) {
        const std::size_t step = std::min(n, kLongestRun);
        // The last byte is the vertical move, zero to stay on this row. A skip of 300 becomes
        // steps of 255 and 45.
        out.insert(out.end(), {kRleEscape, kRleDelta, static_cast<std::uint8_t>(step), 0});
        n -= step;
    }
}

}  // namespace

void encode_rle_row(std::span<const std::uint8_t> indices, std::span<const std::uint8_t> defined,
                    bool four_bit, std::vector<std::uint8_t>& out, bool skips_reach_row_end) {
    const std::size_t width = indices.size();
    if (defined.empty()) {
        encode_span(indices, 0, width, four_bit, out);
        return;
    }
    std::size_t x = 0;
    while (x < width) {
        std::size_t end = x;
        while (end < width && defined[end] != 0) ++end;
        // Writes nothing when the row, or the rest of it, starts with a skipped pixel.
        encode_span(indices, x, end, four_bit, out);
        std::size_t skip_end = end;
        while (skip_end < width && defined[skip_end] == 0) ++skip_end;
        if (skip_end == width) {  // the end of the row skips the rest
            // Ten skipped pixels at the end give a delta of 9. Testing for more than one first
            // keeps the unsigned subtraction from wrapping.
            if (!skips_reach_row_end && skip_end - end > 1) put_skip(skip_end - end - 1, out);
            break;
        }
        put_skip(skip_end - end, out);
        x = skip_end;
    }
}

}  // namespace pelscan
