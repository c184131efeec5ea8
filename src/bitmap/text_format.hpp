#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelscan {

// Line break inside message and listing texts.
inline constexpr std::string_view kCrLf = "\r\n";

// "-" before negative values, no leading space, no grouping.
std::string decimal_text(std::int64_t value);

// Like decimal_text, but zero and positive values get one leading space.
std::string spaced_decimal_text(std::int64_t value);

// "#RRGGBB" with upper-case hex digits; `rgb` holds red in bits 16-23.
std::string colour_hex_text(std::uint32_t rgb);
std::string colour_hex_text(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// "0x1F4": upper-case hex digits, no leading zeros. Needs offset >= 0.
std::string hex_offset_text(std::int64_t offset);

// Pads on the left with spaces up to n characters; longer texts stay whole.
std::string right_aligned(std::string_view text, std::size_t n);

// A byte offset or count as people type it: decimal, or hex after 0x (or
// 0X), 0 or more; nothing for anything else (a sign, a space, other
// characters, past INT64_MAX).
std::optional<std::int64_t> offset_value(std::string_view text);

}  // namespace pelscan
