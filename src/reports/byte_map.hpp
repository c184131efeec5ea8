#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

enum class RegionKind {
    file_header,
    info_header,
    bit_masks,     // stored after a 40-byte header
    colour_table,  // as long as the header announces, as far as the file goes
    gap,           // bytes between structures that none describes
    pixels,        // from bfOffBits, rows with their padding, or the compressed data
    icc_profile,   // at 14 + bV5ProfileData
    trailing,      // after the last structure
    array_header,  // an OS/2 bitmap array's 14-byte header before each element
};

// "file_header", "info_header", ... as the JSON output names them.
std::string_view region_kind_name(RegionKind kind);

// A stretch of the file [start, end).
struct Region {
    RegionKind kind;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// Bytes that two structures both claim.
struct Overlap {
    RegionKind first;
    RegionKind second;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// Every byte of the file in at least one region: the structures where the
// headers place them (cut at the end of the file), the gaps between them and
// the trailing bytes. Regions are sorted by start; structures may overlap,
// and each overlapping pair is listed once. An OS/2 bitmap array maps as its
// array headers and every element's structures, where they lie; `layout` is
// then not looked at.
struct ByteMap {
    std::int64_t size = 0;
    std::vector<Region> regions;
    std::vector<Overlap> overlaps;
};

ByteMap map_bytes(std::span<const std::uint8_t> bytes, const BmpLayout& layout);

}  // namespace pelscan
