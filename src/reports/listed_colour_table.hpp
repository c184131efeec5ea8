#pragma once

#include <cstdint>
#include <vector>

#include "bitmap/files/file_access.hpp"
#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

struct ColourTableEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t reserved = 0;  // 0 for three-byte entries

    bool operator==(const ColourTableEntry&) const = default;
};

// What the listing finds where a colour table could be.
enum class ListedTableState {
    listed,        // entries read
    no_table,      // a 24-bit picture
    not_listable,  // a bit count the listing has no title for
    unreadable,    // the table is cut by the pixels or by the end of the file
};

struct ListedColourTable {
    ListedTableState state = ListedTableState::not_listable;
    int bits = 0;  // the bit count the listing goes by
    // The 12-byte core header's entries: blue, green, red without a reserved byte.
    bool three_byte_entries = false;
    std::vector<ColourTableEntry> entries;  // in file order, unused ones included
};

// The colour table of a 1-, 4- or 8-bit picture as the listing shows it: right
// after the information header, biClrUsed entries when that is below 2^bits,
// never running past the pixels, found by the BitmapHeaderInfo reading of the header
// captured at Open (`layout`), except that a 12-byte core header goes by its own
// bit count, since the 40-byte reading puts other bytes there. The entries are
// read from `file` as it is now. Throws FileError when the file cannot be read.
ListedColourTable read_listed_colour_table(const ReadOnlyFile& file, const BmpLayout& layout);

}  // namespace pelscan
