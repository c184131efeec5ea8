#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelscan {

// Numbers as the program writes them: decimal, no grouping, "." before any
// fraction whatever the locale; and the padding of listing columns. Hex is in
// bitmap/hex_text.hpp, colours in bitmap/colour_text.hpp.

// Line break inside message and listing texts.
inline constexpr std::string_view kCrLf = "\r\n";

// "-" before negative values, no leading space, no grouping.
std::string decimal_text(std::int64_t value);
void append_decimal(std::string& out, std::int64_t value);

// Thousands grouped with commas: "1,204", "-65,536".
std::string grouped_decimal_text(std::int64_t value);

// Like decimal_text, but zero and positive values get one leading space.
std::string spaced_decimal_text(std::int64_t value);

// `digits` places after the point, rounded as printf rounds the exact binary
// value: "0.12" for 0.125 and 2.
std::string fixed_text(double value, int digits);

// Pads on the left (right_aligned) or right (left_aligned) with spaces up to
// n characters; longer texts stay whole.
std::string right_aligned(std::string_view text, std::size_t n);
std::string left_aligned(std::string_view text, std::size_t n);

// A byte offset or count as people type it: decimal, or hex after 0x (or
// 0X), 0 or more; nothing for anything else (a sign, a space, other
// characters, past INT64_MAX).
std::optional<std::int64_t> offset_value(std::string_view text);

}  // namespace pelscan
