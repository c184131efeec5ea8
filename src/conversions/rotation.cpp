/*
 * Computes the centre and the negated angle in radians that the rotation tables are built from.
 */
#include "conversions/rotation.hpp"

#include <cmath>
#include <optional>

#include "conversions/angle_text.hpp"
#include "conversions/rotation_kernel.hpp"

namespace pelscan {

std::int64_t rotation_centre(std::int64_t length) {
    // Length 5 gives 2, length 7 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(length) / 2));
}

double rotation_radians(double degrees) {
    return (degrees * -kRotationPi) / 180;
}

}  // namespace pelscan
