#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pelscan {

// Hex as the program writes it everywhere: upper-case digits. Offsets come
// with "0x" and no leading zeros where people read them in a sentence, and
// zero-padded to a fixed width where they head the rows of a dump.

inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// A byte's two digits: "7E", "0A".
std::string hex_byte_text(std::uint8_t byte);
void append_hex_byte(std::string& out, std::uint8_t byte);

// Each byte's two digits, `separator` between them: "42 4D" with " ".
std::string hex_bytes_text(std::span<const std::uint8_t> bytes, std::string_view separator);
void append_hex_bytes(std::string& out, std::span<const std::uint8_t> bytes,
                      std::string_view separator);

// At least `min_digits` digits, zeros in front: "000004D0" for 0x4D0 and 8;
// a larger value keeps all its digits.
std::string hex_digits_text(std::uint64_t value, int min_digits);
void append_hex_digits(std::string& out, std::uint64_t value, int min_digits);

// "0x1F4": no leading zeros. Needs offset >= 0.
std::string hex_offset_text(std::int64_t offset);

// "500 (0x1F4)": an offset in both bases, as the structure window shows it.
std::string offset_in_both_bases_text(std::int64_t offset);

}  // namespace pelscan
