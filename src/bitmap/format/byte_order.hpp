/*
 * Builds signed integers from bytes stored lowest first, combining them as unsigned and converting
 * last, so FE FF reads as -2.
 */
#pragma once

#include <cstdint>
#include <span>

namespace pelscan {

// Little-endian signed reads; the caller has checked that the bytes exist.
inline std::int16_t read_i16_le(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
}

inline std::int32_t read_i32_le(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
    // reach the sign bit.
    const std::uint32_t u = static_cast<std::uint32_t>(bytes[offset]) |
                            (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
                            (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
                            (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
    return static_cast<std::int32_t>(u);
}

}  // namespace pelscan
