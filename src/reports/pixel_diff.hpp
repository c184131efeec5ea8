#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelscan {

// An RGBA colour, or nothing for a pixel the file leaves undefined.
using PixelColour = std::optional<std::array<std::uint8_t, 4>>;

struct DifferingPixel {
    std::int64_t x = 0;
    std::int64_t y = 0;  // from the top row
    PixelColour a;
    PixelColour b;

    bool operator==(const DifferingPixel&) const = default;
};

// How two pictures' pixels differ over the area both have, compared as
// decoded colours. An undefined pixel equals only another undefined pixel.
struct PixelDiff {
    std::int64_t compared = 0;  // pixels in the common area
    std::int64_t differing = 0;
    // Bounding box of the differing pixels [left, right) x [top, bottom); all 0 when none.
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    // The largest difference of one channel between two defined colours.
    int max_channel_delta = 0;
    // The first differing pixels, top row first and left to right in a row.
    std::vector<DifferingPixel> first;
};

// Adds the pixels of one row pair to a PixelDiff, rows in any order.
class PixelDiffTally {
  public:
    explicit PixelDiffTally(std::size_t limit) : limit_(limit) {}

    // `a_rgba`/`b_rgba` hold width x 4 bytes, `a_defined`/`b_defined` width
    // flags (0: undefined). `differs`, when not empty, gets 1 for every
    // differing pixel of the row and 0 for the others.
    void add_row(std::int64_t y, std::span<const std::uint8_t> a_rgba,
                 std::span<const std::uint8_t> a_defined, std::span<const std::uint8_t> b_rgba,
                 std::span<const std::uint8_t> b_defined, std::span<std::uint8_t> differs = {});

    const PixelDiff& result() const { return diff_; }

  private:
    void keep_first(std::int64_t y, std::vector<DifferingPixel>& row);

    std::size_t limit_;
    PixelDiff diff_;
    std::vector<DifferingPixel> row_first_;
};

}  // namespace pelscan
