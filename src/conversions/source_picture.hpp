#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "conversions/stored_precision.hpp"

namespace pelscan {

// What is known of the resolution of a picture read for conversion.
struct SourceResolution {
    std::int32_t x_pels_per_metre = 0;
    std::int32_t y_pels_per_metre = 0;
};

// The picture a conversion starts from: a BMP file decoded, or a PNG file
// read into RGBA. Pixels top row first.
struct SourcePicture {
    bool png = false;
    DecodedImage image;
    // Indexed BMP files: how many entries of the colour table the file holds.
    std::int64_t table_entries = 0;
    SourceResolution resolution;
    // 64-bit files: the stored values the 8-bit picture does not give back.
    StoredPrecision precision;
    // Why there is no picture: the decoder's outcome for a BMP file; a PNG
    // file whose stream cannot be read is DecodeOutcome::embedded_stream.
    bool readable() const { return image.decoded; }
};

// Whether the bytes begin with PNG's signature.
bool is_png(std::span<const std::uint8_t> bytes);

// Reads a BMP file (element `element` of an OS/2 bitmap array) or a PNG file.
SourcePicture read_source_picture(std::span<const std::uint8_t> bytes,
                                  std::int64_t element = kFirstBitmap);

// The colours of picture row `y` as RGBA bytes (undefined pixels 0,0,0,0),
// and in `defined` (when not empty) 1 for each pixel the file defines.
void source_row(const DecodedImage& image, std::int64_t y, std::span<std::uint8_t> rgba,
                std::span<std::uint8_t> defined = {});

}  // namespace pelscan
