#pragma once

#include "bitmap/format/pixel_index_view.hpp"
#include "conversions/rotation_kernel.hpp"
#include "support/pixel_matrix.hpp"

namespace pelscan::testing {

// The rotation's mapping (conversions/rotation.hpp) one pixel at a time: the
// plain form the program's rotation must equal byte for byte.
PixelIndexMatrix rotate_matrix_reference(const PixelIndexView& source, double degrees,
                                         const RowProgress& progress);

// The program's rotation into a fresh matrix: with the kernel and tile shape it
// picks itself, or with the ones given.
PixelIndexMatrix rotate_matrix(const PixelIndexView& source, double degrees,
                               const RowProgress& progress);
PixelIndexMatrix rotate_matrix_with(const PixelIndexView& source, double degrees,
                                    const RowProgress& progress, RotationTileKernel kernel,
                                    RotationTileShape shape);

}  // namespace pelscan::testing
