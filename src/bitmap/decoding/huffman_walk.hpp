#pragma once

#include <cstdint>

#include "bitmap/decoding/decode_fault.hpp"
#include "bitmap/decoding/encoded_rows.hpp"
#include "bitmap/files/byte_source.hpp"

namespace pelscan {

// Walks the OS/2 Huffman 1D codes (the modified Huffman runs of fax group 3)
// from byte `start` to `end` of the file, for a 1-bit picture of `width` x
// `rows`. The codes are read from the top bit of each byte down; each row
// starts with a white run (index 0), colours alternate, and an end-of-line
// code (eleven or more 0 bits, then a 1) may come before each row. Rows are
// handed to `sink` once each, in stored order; the origin of each pixel is
// the bit position (file offset x 8 + bit from the top) of the code that
// started its run. A code that is none of the table's ends the picture with
// the rest undefined; every code read moves on, so the work is bounded by
// the stream's bits and the picture's pixels. Notes in `faults` the byte of
// the first bits that are no code (huffman_bad_code), the first code whose
// run goes past the end of its row (huffman_overrun), and a stream that runs
// out before the last row (huffman_end_missing).
void walk_huffman(ByteSource& source, std::int64_t start, std::int64_t end, std::int64_t width,
                  std::int64_t rows, const EncodedRow& row, EncodedRowSink& sink,
                  DecodeFaults& faults);

}  // namespace pelscan
