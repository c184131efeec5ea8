#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "reports/file_diff.hpp"

namespace pelscan {

// The words of the diff report, so that the window can give it in its own
// language; the field, region and header names stay the format's own.
struct DiffWords {
    std::string_view same = "same";
    std::string_view different = "different";
    std::string_view header = "header: ";
    std::string_view bytes = " bytes";
    std::string_view field = "field ";
    std::string_view at = " at ";
    std::string_view region = "region ";
    std::string_view none = "none";
    std::string_view colour_table = "colour table: ";
    std::string_view entries = " entries";
    std::string_view colour = "colour ";
    std::string_view picture = "picture: ";
    std::string_view compared = ", compared ";
    std::string_view pixels = "pixels: ";
    std::string_view of = " of ";
    std::string_view differ = " differ";
    std::string_view box = ", box ";
    std::string_view largest = ", largest channel difference ";
    std::string_view pixel = "pixel ";
    std::string_view undefined = "undefined";
    std::string_view more = "... and ";
    std::string_view more_end = " more";
    std::string_view other_bytes = "other bytes: ";
    std::string_view first_at = ", first at ";
    // A region of the byte map by name: by default as the JSON output names it.
    std::string_view (*region_name)(RegionKind) = region_kind_name;
};

// The same words in Japanese, for the window's listing box.
DiffWords japanese_diff_words();

// "#RRGGBB", or "#RRGGBBAA" when the colour is not opaque.
std::string rgba_text(const std::array<std::uint8_t, 4>& colour);
// A colour table entry as "#RRGGBB", with its fourth byte after a slash when that is not 0.
std::string entry_text(const ColourTableEntry& entry);

// The report: a first line "A -> B: same|different", then one indented line
// for each difference, ending with the pixel count.
std::string diff_text(const FileDiff& diff, std::string_view a, std::string_view b,
                      const DiffWords& words = {});

// The grey a pixel that does not differ is shown in, in the picture of the
// differences: its luma, faded towards white.
inline std::uint8_t faded_grey(const std::uint8_t* rgba) {
    const unsigned luma = (77u * rgba[0] + 150u * rgba[1] + 29u * rgba[2]) >> 8;
    return static_cast<std::uint8_t>(170u + luma / 3u);
}

}  // namespace pelscan
