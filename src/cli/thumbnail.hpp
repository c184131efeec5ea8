#pragma once

#include <string>

namespace pelscan::cli {

// The side of the box thumbnails are reduced into: a thumbnail is at most
// 64 x 64 RGBA pixels, a PNG of about 16 KiB at worst.
inline constexpr int kThumbnailSide = 64;

// The picture of the file at `path`, reduced into the thumbnail box as render
// --box reduces it, as a data: URI of a PNG; empty when it cannot be decoded.
std::string thumbnail_data_uri(const std::string& path);

}  // namespace pelscan::cli
