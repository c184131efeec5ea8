#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"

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
// A one-byte counter per 24-bit colour (16 MiB, zeroed on huge pages) counts
// each colour modulo 256; each time a counter wraps, 256 goes to a small table
// of the colours used 256 times or more. A colour is present when its counter
// is not zero or it is in that table.
//
// Pixels reach the counters in one of two ways. Colours that come in runs or
// from a small set are counted as they come, a run at once. Pictures with
// millions of colours would miss the processor's cache on nearly every pixel
// that way: once the rows show short runs of mostly new colours, the colours
// are held back (ColoursByRed) and counted one red at a time, within the
// 64 KiB of counters of that red.
//
// The summary reads the counters once, 64 at a time: those not zero give the
// distinct colours, and only a block with a counter that could still enter
// the sixteen most used is looked at counter by counter.
class DirectColourTally {
  public:
    static constexpr std::size_t kTopColours = 16;
    // Colours held back at most before they are counted.
    static constexpr std::size_t kHeldColours = std::size_t{1} << 23;

    enum class Counting {
        adaptive,      // as they come, and held back once the rows call for it
        as_they_come,  // always
        by_red,        // always held back, up to `held` colours at a time
    };

    explicit DirectColourTally(Counting counting = Counting::adaptive,
                               std::size_t held = kHeldColours);
    ~DirectColourTally();
    DirectColourTally(const DirectColourTally&) = delete;
    DirectColourTally& operator=(const DirectColourTally&) = delete;

    // Returns the row's undefined pixels.
    std::int64_t add_row(const DecodedRow& row);

    // Counts the colours still held back first.
    DirectColourSummary summary();

  private:
    struct Tables;

    std::int64_t count_row(const DecodedRow& row, bool whole);
    std::int64_t hold_row(const DecodedRow& row, bool whole);
    void choose_counting();
    void add_channels(const std::uint8_t* rgba, std::int64_t pixels);
    void add_channels_of_pixel(const std::uint8_t* rgba);

    std::unique_ptr<Tables> tables_;
    Counting counting_;
    std::size_t held_;
    std::int64_t defined_pixels_ = 0;
    std::uint64_t sums_[4] = {};
    std::uint8_t low_[16];  // per byte lane of 16 bytes, channel = lane % 4
    std::uint8_t high_[16];
};

}  // namespace pelscan
