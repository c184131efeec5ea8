#pragma once

#include <cstdint>

#include "bitmap/byte_source.hpp"
#include "bitmap/encoded_rows.hpp"

namespace pelscan {

// What was wrong with a Huffman 1D stream; -1 / false where nothing was.
struct HuffmanFaults {
    std::int64_t bad_code_offset =
        -1;  // byte of the first bits that are no code: the picture ends there
    std::int64_t overrun_offset = -1;  // first code whose run goes past the end of its row
    bool end_missing = false;          // the stream ran out before the last row
};

// Walks the OS/2 Huffman 1D codes (the modified Huffman runs of fax group 3)
// from byte `start` to `end` of the file, for a 1-bit picture of `width` x
// `rows`. The codes are read from the top bit of each byte down; each row
// starts with a white run (index 0), colours alternate, and an end-of-line
// code (eleven or more 0 bits, then a 1) may come before each row. Rows are
// handed to `sink` once each, in stored order; the origin of each pixel is
// the bit position (file offset x 8 + bit from the top) of the code that
// started its run. A code that is none of the table's ends the picture with
// the rest undefined; every code read moves on, so the work is bounded by
// the stream's bits and the picture's pixels.
HuffmanFaults walk_huffman(ByteSource& source, std::int64_t start, std::int64_t end,
                           std::int64_t width, std::int64_t rows, const EncodedRow& row,
                           EncodedRowSink& sink);

}  // namespace pelscan
