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
// Two passes over the same rows keep the memory small: the first marks each
// colour in a 2 MiB bit set (one bit per 24-bit colour) and sums the channels;
// the second gives each colour present a one-byte counter at its rank among the
// colours present, so the counters take as many bytes as there are distinct
// colours. The few colours used 255 times or more keep the rest of their count
// in a small table of their own. The tables come zeroed from the system, on
// huge pages where they are large enough, so that pages never written are
// never touched and the random accesses need few address translations.
class DirectColourTally {
  public:
    static constexpr std::size_t kTopColours = 16;

    DirectColourTally();
    ~DirectColourTally();
    DirectColourTally(const DirectColourTally&) = delete;
    DirectColourTally& operator=(const DirectColourTally&) = delete;

    void add_first_pass(const DecodedRow& row);
    // Whether any colour was seen, so that a second pass has anything to count.
    bool needs_second_pass() const { return defined_pixels_ > 0; }
    void start_second_pass();
    // The rows of the first pass again, in the same order.
    void add_second_pass(const DecodedRow& row);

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
