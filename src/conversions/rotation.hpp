#pragma once

#include <cstdint>

namespace pelscan {

// π as the rotation has always written it: not std::numbers::pi, because every
// turned picture must keep the exact bytes of the established formula.
inline constexpr double kRotationPi = 3.1415926;

// The centre coordinate of a side of `length` pixels: length / 2 rounded half to even.
std::int64_t rotation_centre(std::int64_t length);

// The rotation turns the indices by `degrees` about the centre with
// nearest-neighbour backward mapping:
//   D(x, y) = S(round(u c - v s) + a, round(u s + v c) + b)
// with u = x - a, v = y - b, a and b the centres, c = cos d, s = sin d and d
// this angle in radians, (degrees * -kRotationPi) / 180. Rounding is half to
// even; destination pixels without a source get index 0.
double rotation_radians(double degrees);

}  // namespace pelscan
