#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bitmap/format/colour_space.hpp"
#include "reports/header_fields.hpp"

namespace pelscan {

// The fields of an embedded ICC profile's header and its tag table entries,
// as header fields with their offsets in the file, for `dump` and the
// structure window. Only fields whose bytes lie in the profile and in `bytes`
// (the whole file); empty without an embedded profile in the file. At most
// kMostProfileTags tag entries.
std::vector<HeaderFieldEntry> icc_profile_fields(std::span<const std::uint8_t> bytes,
                                                 const ColourSpace& space);

inline constexpr std::int64_t kMostProfileTags = 1024;

}  // namespace pelscan
