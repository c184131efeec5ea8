#pragma once

#include <cstdint>

#include "bitmap/decoding/decode_fault.hpp"
#include "bitmap/decoding/encoded_rows.hpp"
#include "bitmap/files/byte_source.hpp"
#include "bitmap/format/pixel_form.hpp"

namespace pelscan {

// Walks the run-length codes of `form` (RLE4, RLE8 or RLE24) that start at
// `start` in the file `source` reads, for a picture of `width` x `rows`.
// Every row from 0 to rows - 1 is handed to `sink` once, in order, whatever
// the codes do: rows they skip or never reach come out with no pixel
// defined. Pixels the codes put past the end of a row or past the last row
// are dropped. Reads the codes in order, a window at a time, and never
// outside the file. Notes in `faults` the first code that writes past a
// row's stride or the last row (rle_overrun), the first that writes into a
// row's padding columns only (rle_run_into_padding), the first delta that
// moves above the top row or right of the last column (rle_delta_outside),
// and a stream that runs out before an end-of-bitmap code (rle_end_missing).
void walk_rle(ByteSource& source, std::int64_t start, const PixelFormTraits& form,
              std::int64_t width, std::int64_t rows, const EncodedRow& row, EncodedRowSink& sink,
              DecodeFaults& faults);

}  // namespace pelscan
