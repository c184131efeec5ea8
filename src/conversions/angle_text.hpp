#pragma once

#include <string_view>

namespace pelscan {

// The number at the start of the angle box's text, in degrees: blanks are
// skipped, then a sign, digits, a decimal point and an exponent (e, E, d or D)
// are read until a character cannot continue the number. Full-width forms typed
// through a Japanese input method count as their ASCII forms. No number gives 0.
double parse_angle_text(std::string_view utf8);

}  // namespace pelscan
