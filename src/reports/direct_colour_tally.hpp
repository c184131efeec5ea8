#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bitmap/bmp_decoder.hpp"

namespace pelscan {

struct ColourCount {
    std::uint32_t rgb = 0;  // 0xRRGGBB
    std::int64_t count = 0;

    bool operator==(const ColourCount&) const = default;
};

struct ChannelSummary {
    int min = 0;
    int max = 0;
    double mean = 0;  // the sum over the pixels divided by their number

    bool operator==(const ChannelSummary&) const = default;
};

struct DirectColourSummary {
    std::int64_t defined_pixels = 0;
    std::int64_t distinct = 0;     // colours by red, green and blue alone
    std::vector<ColourCount> top;  // the most used first; equal counts by ascending colour
    std::array<ChannelSummary, 4> channels{};  // red, green, blue, alpha; zeros without pixels
};

// The colours of a direct-colour picture, counted over the decoded red, green
// and blue of its defined pixels; alpha takes part in the channel summary only,
// so colours that differ in alpha alone count as one. Undefined pixels count
// nowhere.
//
// One pass over the rows: a 2 MiB bit set (one bit per 24-bit colour) marks
// the colours present, and a one-byte counter per 24-bit colour (16 MiB) counts
// them modulo 256; each time a counter wraps, 256 goes to a small table of the
// colours used 256 times or more. Both tables come zeroed from the system on
// huge pages: fresh memory is touched 2 MiB at a time (16 MiB in about a
// millisecond, where 4 KiB pages take tens of milliseconds) and only where
// colours fall.
class DirectColourTally {
  public:
    static constexpr std::size_t kTopColours = 16;

    DirectColourTally();
    ~DirectColourTally();
    DirectColourTally(const DirectColourTally&) = delete;
    DirectColourTally& operator=(const DirectColourTally&) = delete;

    // Returns the row's undefined pixels.
    std::int64_t add_row(const DecodedRow& row);

    DirectColourSummary summary() const;

  private:
    struct Tables;

    void add_channels(const std::uint8_t* rgba, std::int64_t pixels);
    void add_channels_of_pixel(const std::uint8_t* rgba);

    std::unique_ptr<Tables> tables_;
    std::int64_t defined_pixels_ = 0;
    std::uint64_t sums_[4] = {};
    std::uint8_t low_[16];  // per byte lane of 16 bytes, channel = lane % 4
    std::uint8_t high_[16];
};

}  // namespace pelscan
