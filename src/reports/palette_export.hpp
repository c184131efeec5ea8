#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/listed_colour_table.hpp"

namespace pelscan {

// The palette files painters' programs read, written from a colour table's
// entries in file order.
enum class PaletteFormat {
    gpl,   // GIMP palette
    jasc,  // Paint Shop Pro JASC-PAL
    riff,  // Microsoft RIFF palette
    act,   // Adobe colour table
    csv,   // a table with each entry's pixel count
};

// "gpl", "jasc", "riff", "act" or "csv".
std::optional<PaletteFormat> palette_format_named(std::string_view name);
// riff and act are binary: they are only ever written to a file.
bool palette_format_is_text(PaletteFormat format);

// GIMP's own layout: "GIMP Palette", "Name: <name>", "Columns: 16", "#", then
// "RRR GGG BBB<TAB>Index N" per entry, numbers right-aligned to 3, LF line ends.
// Control characters in the name become '?', so it stays one line.
std::string gimp_palette(std::span<const ColourTableEntry> entries, std::string_view name);

// "JASC-PAL", "0100", the entry count, then "R G B" per entry, CR LF line ends.
std::string jasc_palette(std::span<const ColourTableEntry> entries);

// A RIFF "PAL " form with one "data" chunk: version 0x0300, the entry count,
// then red, green, blue and flags 0 per entry, little-endian. At most 256 entries.
std::vector<std::uint8_t> riff_palette(std::span<const ColourTableEntry> all);

// 256 entries of red, green, blue (missing ones zero); when there are fewer than
// 256, then the big-endian entry count and 0xFFFF (no transparent entry). At
// most 256 entries.
std::vector<std::uint8_t> act_palette(std::span<const ColourTableEntry> all);

// RFC 4180, CR LF after every record: "index,red,green,blue,hex,count,share",
// then per entry its pixel count (counts[index], 0 past the end of `counts`)
// and its share of all `pixels` of the picture as a percentage.
std::string palette_csv(std::span<const ColourTableEntry> entries,
                        std::span<const std::int64_t> counts, std::int64_t pixels);

// count / total as a percentage with two decimals, "12.35": the exact quotient
// rounded to the nearest hundredth, halves to the even hundredth. "0.00" when
// total is 0. Needs 0 <= count <= total.
std::string share_text(std::int64_t count, std::int64_t total);

}  // namespace pelscan
