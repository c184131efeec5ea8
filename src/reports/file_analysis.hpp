#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "reports/byte_map.hpp"
#include "reports/check_report.hpp"
#include "reports/picture_statistics.hpp"

namespace pelscan {

// What the reports need of one file's bytes, from one decode and one byte
// map: the kept picture, its statistics, its byte map and its check report.
struct FileAnalysis {
    // Shared with whatever shows the picture; the planes go back to the
    // system when the last holder lets go.
    std::shared_ptr<const DecodedImage> image;
    PictureStatistics statistics;
    ByteMap byte_map;
    CheckReport check;
};

FileAnalysis analyse_file(std::span<const std::uint8_t> bytes);

}  // namespace pelscan
