#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/files/byte_source.hpp"
#include "reports/direct_colour_tally.hpp"
#include "reports/index_tally.hpp"

namespace pelscan {

enum class PictureKind { indexed, direct };

// How a picture uses its colours, from its decoded pixels. Padding bytes are
// never pixels; undefined pixels (skipped by run-length codes or missing from
// a short file) are counted apart and nowhere else.
struct PictureStatistics {
    DecodeReport report;  // report.decoded false: there are no statistics
    PictureKind kind = PictureKind::direct;
    std::int64_t pixels = 0;     // width x height
    std::int64_t undefined = 0;  // pixels the file does not define

    // Indexed pictures (1 to 8 bits).
    std::vector<std::int64_t> counts;  // pixels of each index, 2^bits of them
    std::int64_t out_of_range = 0;     // pixels whose index lies past the colour table
    std::vector<int> unused;           // table entries no pixel uses, ascending

    // Direct-colour pictures (16, 24 and 32 bits).
    DirectColourSummary direct;
};

// Decodes the file row by row without holding the whole picture; indexed
// rows are taken as their indices alone.
PictureStatistics picture_statistics(ByteSource& source);
PictureStatistics picture_statistics(std::span<const std::uint8_t> bytes);

// The same counts from rows handed over by a decode made for something else
// (with RowColours::indices_if_indexed), so that the pixels are decoded once.
class PictureCounter {
  public:
    void take(const DecodedRow& row);
    // The statistics once the decode that made `report` has handed over every row.
    PictureStatistics finish(const DecodeReport& report);

  private:
    std::optional<IndexTally<>> indexed_;
    std::optional<DirectColourTally> direct_;
    std::vector<std::uint8_t> kept_;
    std::int64_t undefined_ = 0;
};

}  // namespace pelscan
