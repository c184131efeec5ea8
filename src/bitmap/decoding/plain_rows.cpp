/*
 * Turns stored rows into palette indices and colours, and counts the indices that lie past the
 * colour table. A caller gets a row's indices from stored_indices and passes them on in an
 * IndexedRow to colour_indexed_row, which does the lookup and the count separately, so either can
 * be skipped. Rows of 24-bit pixels have no indices and go straight to colours.
 */
#include "bitmap/decoding/plain_rows.hpp"

#include <algorithm>

#include "bitmap/decoding/bgr_rows.hpp"
#include "bitmap/decoding/rgba_word.hpp"

namespace pelscan {

namespace {

// Takes `n` pixels from the top bits of each byte down and sets the rest of `out` to 0, so a row
// cut short still has an index for every pixel. `bits` must divide 8, and `n` must not exceed the
// size of `out`.
void unpack_indices(const std::uint8_t* src, std::size_t n, int bits, std::span<std::uint8_t> out) {
    const unsigned mask = (1u << bits) - 1;
    const int per_byte = 8 / bits;
    std::size_t x = 0;
    for (std::size_t i = 0; x < n; ++i) {
        const unsigned byte = src[i];
        for (int k = 0; k < per_byte && x < n; ++k, ++x) {
            // At 4 bits, byte 0xA7 is shifted by 4 and then by 0, giving 0xA and 0x7.
            out[x] = static_cast<std::uint8_t>((byte >> (8 - bits * (k + 1))) & mask);
        }
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0);
}

void look_up_colours(const DecodePlan& plan, const IndexedRow& row) {
    const std::uint8_t* idx = row.indices.data();
    std::uint32_t* out = row.rgba.data();
    const std::size_t n = row.rgba.size();
    const auto& palette = plan.palette;
    if (row.all_defined) {
        for (std::size_t x = 0; x < n; ++x) out[x] = palette[idx[x]];
    } else {
        for (std::size_t x = 0; x < n; ++x) {
            out[x] = row.defined[x] ? palette[idx[x]] : kUndefinedWord;
        }
    }
}

bool past_table(const DecodePlan& plan, std::uint8_t index) {
    // The empty table is tested first, as it has no last entry to compare with.
    return plan.entries == 0 || index > plan.entries - 1;
}

}  // namespace

std::span<const std::uint8_t> stored_indices(const std::uint8_t* src, std::size_t n, int bits,
                                             std::span<std::uint8_t> unpacked) {
    // Whole 8-bit rows are returned as a view of `src`, valid only as long as those bytes; a short
    // one must be copied to get its zero fill.
    if (bits == 8 && n == unpacked.size()) return {src, n};
    unpack_indices(src, n, bits, unpacked);
    return unpacked;
}

PastTable colour_indexed_row(const DecodePlan& plan, const IndexedRow& row, bool find_first) {
    if (!row.rgba.empty()) look_up_colours(plan, row);
    PastTable past;
    // Without this shortcut every pixel would be compared, though the plan already rules out a
    // hit.
    if (plan.all_indices_in_table) return past;
    const std::uint8_t* idx = row.indices.data();
    const std::uint8_t* defined = row.defined.data();
    const std::size_t n = row.defined.size();
    if (plan.entries == 0) {
        for (std::size_t x = 0; x < n; ++x) past.pixels += defined[x];
    } else {
        const auto last = static_cast<std::uint8_t>(plan.entries - 1);
        // Adding 0 or 1 a pixel avoids a branch, and relies on `defined` holding just those two
        // values.
        for (std::size_t x = 0; x < n; ++x) past.pixels += (idx[x] > last) & defined[x];
    }
    // The column takes a second pass, made only when it is wanted and there is a pixel to find.
    if (past.pixels == 0 || !find_first) return past;
    for (std::size_t x = 0; x < n; ++x) {
        if (defined[x] && past_table(plan, idx[x])) {
            past.first_column = static_cast<std::int64_t>(x);
            break;
        }
    }
    return past;
}

void bgr24_row(const std::uint8_t* src, std::size_t n, std::span<std::uint32_t> rgba) {
    // An empty `rgba` means that no colours are wanted, so the row is left unread.
    if (!rgba.empty()) bgr24_to_rgba(src, reinterpret_cast<std::uint8_t*>(rgba.data()), n);
}

}  // namespace pelscan
