#pragma once

#include <cstdint>

namespace pelscan {

// One row of a coded picture (RLE4, RLE8, RLE24 or Huffman 1D) while its
// codes are walked: `width` entries each. The walker writes the pixels its
// codes give and leaves the others as they were (index 0 or colour 0, not
// defined, origin -1).
struct EncodedRow {
    std::uint8_t* indices;   // indexed pictures
    std::uint32_t* colours;  // direct colour: RGBA words (bytes red, green, blue, alpha)
    std::uint8_t* defined;
    std::int64_t* origins;  // file offset of the code, or of the literal byte, behind each pixel
};

// Takes each row when the codes have moved past it.
class EncodedRowSink {
  public:
    // `stored_row` counts rows in the order the file keeps them, from 0;
    // `defined` is how many of its pixels the codes gave. The sink puts the
    // row back to index 0 (or colour 0), not defined, origin -1 before it
    // returns.
    virtual void row_done(std::int64_t stored_row, std::int64_t defined) = 0;

  protected:
    ~EncodedRowSink() = default;
};

}  // namespace pelscan
