#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/colour_space.hpp"
#include "bitmap/format/icc_profile.hpp"

namespace pelscan {

// The colour space a file declares, with what its profile bytes say.
struct ColourSpaceReport {
    ColourSpace space;
    std::optional<LinkedName> linked;   // PROFILE_LINKED whose bytes lie in the file
    std::optional<IccProfile> profile;  // PROFILE_EMBEDDED whose bytes lie in the file
};

// Reads the profile's bytes only where they lie wholly in `bytes`.
ColourSpaceReport read_colour_space_report(std::span<const std::uint8_t> bytes,
                                           const BmpLayout& layout);

// The embedded profile's bytes; empty unless the file embeds one that lies wholly in it.
std::span<const std::uint8_t> embedded_profile_bytes(std::span<const std::uint8_t> bytes,
                                                     const ColourSpace& space);

// One labelled line of the report, for `fields` and the structure window.
struct ColourSpaceLine {
    std::string label;  // English: "colour space", "description", ...
    std::string value;
};

// The report as labelled English lines; nothing for files without a V4 or V5 header.
std::vector<ColourSpaceLine> colour_space_lines(const ColourSpaceReport& report);

// "x 0.6400 y 0.3300", or "undefined" for an endpoint of X + Y + Z = 0.
std::string chromaticity_text(const Chromaticity& xy);

}  // namespace pelscan
