#pragma once

#include <cstdint>
#include <optional>

#include "bitmap/bitmap_header.hpp"

namespace pelscan {

// Where the rows of an uncompressed picture lie in its file.
struct PixelRows {
    std::int64_t offset = 0;     // bfOffBits
    std::int64_t width = 0;      // pixels per row
    std::int64_t rows = 0;       // |biHeight|, in file order
    std::int64_t row_bytes = 0;  // bytes that hold pixels
    std::int64_t stride = 0;     // row_bytes rounded up to a multiple of 4
};

// The rows of a picture with `bits` per pixel, when the header describes rows
// that lie wholly inside a file of `file_size` bytes, after its headers.
// Compression is the caller's business. All arithmetic is 64-bit.
std::optional<PixelRows> pixel_rows_in_file(const BitmapHeaderInfo& header,
                                            std::uint64_t file_size);

}  // namespace pelscan
