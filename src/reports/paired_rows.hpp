#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/files/byte_source.hpp"

namespace pelscan {

// One row of the area two pictures share, from each of them.
struct RowPair {
    std::int64_t y = 0;                               // from the top row
    std::span<const std::uint8_t> a_rgba, a_defined;  // common width x 4, common width
    std::span<const std::uint8_t> b_rgba, b_defined;
};

struct PairedDecode {
    DecodeReport a;
    DecodeReport b;
    std::int64_t width = 0;  // the common area; 0 x 0 when either has no picture
    std::int64_t height = 0;
};

// Decodes two files side by side, each on a thread of its own, and hands
// over the rows of the area both pictures have (their top-left corners
// together), each row once. Rows that arrive in the same order from both
// files are held only for a moment; when the files keep their rows in
// opposite orders, the rows of one wait for the other's. Errors from either
// decoder (a file that cannot be read) are thrown here.
PairedDecode decode_row_pairs(ByteSource& a, ByteSource& b,
                              const std::function<void(const RowPair&)>& pair);

}  // namespace pelscan
