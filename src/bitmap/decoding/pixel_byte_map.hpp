#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"

namespace pelscan {

// Where a pixel came from in the file.
struct PixelOrigin {
    // The byte holding the pixel, or the run-length code that made it; -1: none.
    std::int64_t offset = -1;
    // The lowest bit of the pixel inside that byte, bit 0 being the byte's
    // lowest, as bit masks count them: pixel 3 of a 1-bit row is bit 4, the
    // second pixel of a 4-bit byte bits 0-3. Huffman 1D: the bit its code starts at.
    int bit = 0;
    int bits = 0;  // bits of the pixel (0 for a run-length code or no origin)
    // The bytes that make the pixel from `offset` on: a plain pixel's, or a
    // run-length code's whole (count and value) as pixel_source finds it, or a
    // literal pixel's bytes.
    std::int64_t length = 1;
};

// The file byte (and bits) of pixel (x, y) of the picture, counted from the top row.
PixelOrigin pixel_origin(const DecodedImage& image, std::int64_t x, std::int64_t y);

// pixel_origin with the whole of what makes the pixel, read from the file's
// `bytes`: a run-length pixel's code (its count and value), or the literal
// bytes that hold it (with its nibble, for RLE4).
PixelOrigin pixel_source(const DecodedImage& image, std::span<const std::uint8_t> bytes,
                         std::int64_t x, std::int64_t y);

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
