#pragma once

#include <QImage>
#include <cstdint>
#include <span>

namespace pelscan::ui {

// True when the pixel rows that Qt's BMP reader would read for an uncompressed
// or bit-field picture lie wholly inside `bytes`. Qt fills rows it cannot read
// from uninitialised memory, so such a picture must not reach it. Pictures of
// other compressions, and headers Qt refuses anyway, answer true.
bool qt_pixel_rows_inside(std::span<const std::uint8_t> bytes);

// Raises Qt's image allocation limit so that every 8-bit picture up to
// 16384 x 16384 can be decoded.
void allow_large_previews();

// True for the run-length-encoded pictures (RLE8, RLE4) of the 40-byte and
// longer header layouts.
bool run_length_encoded(std::span<const std::uint8_t> bytes);

// The picture decoded by Qt's BMP reader; a null image when it cannot be shown.
QImage decode_preview(std::span<const std::uint8_t> bytes);

}  // namespace pelscan::ui
