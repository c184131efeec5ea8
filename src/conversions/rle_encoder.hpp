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

// The same in OS/2 RLE24 codes for a row of colours as RGBA words (bytes
// red, green, blue, alpha; alpha is not stored): a run repeats one blue,
// green, red triple, a literal holds a triple for each pixel.
void encode_rle24_row(std::span<const std::uint32_t> colours, std::span<const std::uint8_t> defined,
                      std::vector<std::uint8_t>& out, bool skips_reach_row_end = true);

}  // namespace pelscan
