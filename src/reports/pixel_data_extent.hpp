#pragma once

#include <cstdint>
#include <span>

#include "bitmap/files/byte_source.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/pixel_form.hpp"

namespace pelscan {

// Whether the pixels are stored as plain rows: no compression, or bit fields.
bool has_uncompressed_rows(const BmpLayout& layout);

// Where the pixel data that starts at bfOffBits ends, from the start of the
// file: plain rows take stride x rows; run-length data takes biSizeImage, or
// when that is 0 runs to just after its end-of-bitmap code (or the end of the
// file); anything else takes biSizeImage, or the rest of the file. May lie past
// the end of the file; saturates at INT64_MAX.
std::int64_t pixel_data_end(std::span<const std::uint8_t> bytes, const BmpLayout& layout);

// Where a run-length stream of `form` (RLE4, RLE8, RLE24) starting at `offset` ends: just after its
// end-of-bitmap code, or the end of `bytes` when it has none. Only follows the
// lengths of the codes; what they draw is the decoder's business.
std::int64_t rle_stream_end(std::span<const std::uint8_t> bytes, std::int64_t offset,
                            const PixelFormTraits& form);

// The same, and how the stream stops: with its end-of-bitmap code, or where
// the bytes run out, between two codes (whole) or inside one.
struct RleStreamExtent {
    std::int64_t end = 0;
    bool has_end_code = false;
    bool whole = false;  // no code is cut off by the end of the bytes
};
RleStreamExtent rle_stream_extent(std::span<const std::uint8_t> bytes, std::int64_t offset,
                                  const PixelFormTraits& form);
// The same over a file read a window at a time.
RleStreamExtent rle_stream_extent(ByteSource& source, std::int64_t offset,
                                  const PixelFormTraits& form);

}  // namespace pelscan
