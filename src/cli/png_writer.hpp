#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelscan::cli {

// An RGBA picture (8 bits a channel, top row first, width x height x 4 bytes)
// as the bytes of a PNG file; nothing when libpng refuses it (a side longer
// than libpng takes, or no memory).
std::optional<std::vector<std::uint8_t>> rgba_png(std::span<const std::uint8_t> rgba,
                                                  std::uint32_t width, std::uint32_t height);

}  // namespace pelscan::cli
