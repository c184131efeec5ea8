#pragma once

#include <cstddef>
#include <cstdint>

namespace pelscan {

// n pixels of 24-bit blue-green-red bytes as red, green, blue, alpha 255.
// Chooses SSSE3 byte shuffles at run time where the processor has them.
void bgr24_to_rgba(const std::uint8_t* src, std::uint8_t* out, std::size_t n);

}  // namespace pelscan
