#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "bitmap/format/pixel_index_view.hpp"

namespace pelscan::testing {

// Random rows of `width` indices, `stride` bytes apart; the bytes between rows
// are random too, so reading or counting them shows.
struct RandomRows {
    std::vector<std::uint8_t> bytes;
    PixelIndexView view;

    RandomRows(std::int64_t width, std::int64_t height, std::int64_t stride, unsigned seed) {
        std::mt19937 random(seed);
        bytes.resize(static_cast<std::size_t>(stride * height));
        for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
        view = {bytes.data(), width, height, stride};
    }
};

}  // namespace pelscan::testing
