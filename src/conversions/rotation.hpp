#pragma once

#include <cstdint>

#include "bitmap/pixel_index_matrix.hpp"

namespace pelscan {

// The centre coordinate of a side of `length` pixels: length / 2 rounded half to even.
std::int64_t rotation_centre(std::int64_t length);

// Turns the indices by `degrees` about the centre with nearest-neighbour backward
// mapping: D(x, y) = S(round(u c - v s) + a, round(u s + v c) + b) with
// u = x - a, v = y - b, c = cos d, s = sin d, d = (degrees * -3.1415926) / 180.
// Destination pixels without a source keep index 0. `progress` hears each row's
// caption in row order, the last row's last.
PixelIndexMatrix rotate_matrix(const PixelIndexView& source, double degrees,
                               const RowProgress& progress);

// The same mapping, one pixel at a time: the reference the fast path must equal.
PixelIndexMatrix rotate_matrix_reference(const PixelIndexView& source, double degrees,
                                         const RowProgress& progress);

}  // namespace pelscan
