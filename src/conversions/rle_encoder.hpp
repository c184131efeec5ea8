#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pelscan {

// Appends the RLE8 (or, with `four_bit`, RLE4) codes of one row of palette
// indices to `out`, without the code that ends the row. Pixels whose
// `defined` is 0 are skipped with delta codes (and left for the row's end
// where they close it); an empty `defined` defines every pixel. Runs never
// pass the row's last pixel; literal (absolute) runs are used where they are
// shorter than repeated ones.
// With `skips_reach_row_end` false, skipped pixels that end the row are
// skipped by deltas too, all but the last, which the end-of-line code skips:
// a reader that bounds a picture by its codes (at most 255 pixels a code)
// then trusts a picture whose rows are mostly skipped.
void encode_rle_row(std::span<const std::uint8_t> indices, std::span<const std::uint8_t> defined,
                    bool four_bit, std::vector<std::uint8_t>& out, bool skips_reach_row_end = true);

// The codes that end a row and the picture.
inline constexpr std::uint8_t kRleEscape = 0;
inline constexpr std::uint8_t kRleEndOfLine = 0;
inline constexpr std::uint8_t kRleEndOfBitmap = 1;
inline constexpr std::uint8_t kRleDelta = 2;

}  // namespace pelscan
