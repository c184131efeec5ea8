#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelscan {

// Line break inside message and listing texts.
inline constexpr std::string_view kCrLf = "\r\n";

// "-" before negative values, no leading space, no grouping.
std::string decimal_text(std::int64_t value);

// Like decimal_text, but zero and positive values get one leading space.
std::string spaced_decimal_text(std::int64_t value);

// Pads on the left with spaces up to n characters; longer texts stay whole.
std::string right_aligned(std::string_view text, std::size_t n);

}  // namespace pelscan
