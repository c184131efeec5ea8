#pragma once

#include <cstdint>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"

namespace pelscan {

// A run of pixels on one row, counted from the top row.
struct PixelRun {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t count = 0;
};

// The way back from a file byte to the pixels it holds or made: the inverse
// of pixel_origin. Uncompressed pictures need no table (the pixels of a byte
// follow from the row stride); run-length and Huffman 1D pictures keep their
// runs of equal origin sorted by offset, built once, so that each question
// is a binary search. The map refers to `image`, which must outlive it.
class PixelByteMap {
  public:
    explicit PixelByteMap(const DecodedImage& image);

    const DecodedImage& image() const { return *image_; }

    // Pixels made by one byte, as a row-wise run of the picture: `first` is
    // the pixel index (top row first) of the run's first pixel.
    struct CodeRun {
        std::int64_t offset = 0;
        std::int64_t first = 0;
        std::int64_t count = 0;
    };
    // Runs of the coded pictures, sorted by offset, then by pixel; empty for others.
    const std::vector<CodeRun>& code_runs() const { return runs_; }

  private:
    const DecodedImage* image_;
    std::vector<CodeRun> runs_;
};

// The pixels that file byte `offset` holds or made (uncompressed: the 1..8 pixels or the part of
// one pixel in that byte; RLE: the pixels its code or literal byte made; Huffman 1D: pixels whose
// bits lie in it). Empty when the byte makes no pixel.
std::vector<PixelRun> pixels_of_byte(const PixelByteMap& map, std::int64_t offset);

}  // namespace pelscan
