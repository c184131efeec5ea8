#pragma once

#include <cstdint>
#include <span>

#include "bitmap/byte_source.hpp"
#include "bitmap/decode_fault.hpp"

namespace pelscan {

// One row of a run-length picture while its codes are walked: `width` entries
// each. The walker writes the pixels its codes give and leaves the others
// as they were (index 0, not defined, origin -1).
struct RleRow {
    std::uint8_t* indices;
    std::uint8_t* defined;
    std::int64_t* origins;  // file offset of the code, or of the literal byte, behind each pixel
};

// Takes each row when the codes have moved past it.
class RleRowSink {
  public:
    // `stored_row` counts rows in the order the file keeps them, from 0;
    // `defined` is how many of its pixels the codes gave. The sink puts the
    // row back to index 0, not defined, origin -1 before it returns.
    virtual void row_done(std::int64_t stored_row, std::int64_t defined) = 0;

  protected:
    ~RleRowSink() = default;
};

// Walks the RLE8 (or, with `four_bit`, RLE4) codes that start at `start` in
// the file `source` reads, for a picture of `width` x `rows`. Every row from 0 to rows - 1 is
// handed to `sink` once, in order, whatever the codes do: rows they skip or
// never reach come out with no pixel defined. Pixels the codes put past the
// end of a row or past the last row are dropped. Reads the codes in order,
// a window at a time, and never outside the file. Notes in `faults` the
// first code that writes past a row's stride or the last row (rle_overrun),
// the first that writes into a row's padding columns only
// (rle_run_into_padding), and a stream that runs out before an
// end-of-bitmap code (rle_end_missing).
void walk_rle(ByteSource& source, std::int64_t start, bool four_bit, std::int64_t width,
              std::int64_t rows, const RleRow& row, RleRowSink& sink, DecodeFaults& faults);

}  // namespace pelscan
