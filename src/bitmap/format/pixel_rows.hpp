#pragma once

#include <cstdint>
#include <optional>

#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

// Where the rows of an uncompressed picture lie in its file.
struct PixelRows {
    std::int64_t offset = 0;     // bfOffBits
    std::int64_t width = 0;      // pixels per row
    std::int64_t rows = 0;       // |biHeight|, in file order
    std::int64_t row_bytes = 0;  // bytes that hold pixels
    std::int64_t stride = 0;     // row_bytes rounded up to a multiple of 4
};

// The rows by the BitmapHeaderInfo reading of the header (the one the window's grey,
// frequency and rotation commands go by), when it describes rows that lie
// wholly inside the file, after its headers. Compression is the caller's
// business. All arithmetic is 64-bit.
std::optional<PixelRows> header_pixel_rows(const BmpLayout& layout);

}  // namespace pelscan
