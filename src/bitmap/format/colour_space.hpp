#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

// What bV4CSType names.
enum class ColourSpaceKind {
    none,        // no V4 or V5 header
    calibrated,  // LCS_CALIBRATED_RGB: endpoints and gammas in the header
    srgb,        // LCS_sRGB
    windows,     // LCS_WINDOWS_COLOR_SPACE, the system's default (sRGB)
    linked,      // PROFILE_LINKED: the name of a profile file
    embedded,    // PROFILE_EMBEDDED: an ICC profile in the file
    unknown,
};

std::string_view colour_space_kind_name(ColourSpaceKind kind);

struct Chromaticity {
    double x = 0;
    double y = 0;
    bool defined = false;  // X + Y + Z is not 0
};

// The profile's bytes as the V5 header places them, counted from the start of
// the information header.
struct ProfilePlace {
    std::int64_t offset = 0;  // from the start of the file
    std::int64_t size = 0;
    bool in_file = false;  // size > 0 and every byte lies in the file
};

struct ColourSpace {
    ColourSpaceKind kind = ColourSpaceKind::none;
    std::uint32_t cs_type = 0;
    std::uint32_t intent = 0;  // bV5Intent; 0 for V4 headers
    // LCS_CALIBRATED_RGB: the red, green and blue endpoints as CIE XYZ, their
    // xy chromaticities, and the red, green and blue gammas.
    std::array<std::array<double, 3>, 3> endpoints{};
    std::array<Chromaticity, 3> chromaticities{};
    std::array<double, 3> gammas{};
    bool endpoints_zero = false;
    // PROFILE_LINKED and PROFILE_EMBEDDED (V5 headers).
    ProfilePlace profile;
};

// The colour space a V4 or V5 header declares, from the header bytes the
// layout holds. Reads no profile.
ColourSpace read_colour_space(const BmpLayout& layout);

// The file name a linked profile's bytes give: Windows-1252 text up to the
// first NUL, as UTF-8.
struct LinkedName {
    std::string name;
    bool terminated = false;   // a NUL ends it within the profile's bytes
    bool windows_1252 = true;  // every byte before the NUL is a Windows-1252 character
};

LinkedName read_linked_name(std::span<const std::uint8_t> profile);

}  // namespace pelscan
