/*
 * Copies a picture's colour table out of the file bytes by the places the layout gives, and tells
 * through the state whether a table was announced and whether enough of it could be read.
 */
#include "reports/model_colour_table.hpp"

#include <algorithm>

namespace pelscan {

ListedColourTable model_colour_table(std::span<const std::uint8_t> bytes, const BmpLayout& layout) {
    ListedColourTable table;
    table.bits = layout.bit_count;
    table.three_byte_entries = layout.entry_size == bmp::kCoreColourEntrySize;
    table.state = ListedTableState::no_table;
    if (layout.table_entries_declared <= 0) return table;
    std::int64_t needed = layout.table_entries_declared;
    // Indices cannot reach past 2^bits entries: with 4 bits and 256 announced, 16 are enough, so a
    // table cut after entry 16 is still listed.
    if (layout.indexed()) needed = std::min(needed, std::int64_t{1} << layout.bit_count);
    table.state = ListedTableState::unreadable;
    // table_entries lie in the file; the bytes given must hold them too.
    if (layout.table_entries < needed ||
        layout.table_end() > static_cast<std::int64_t>(bytes.size())) {
        return table;
    }
    table.entries.reserve(static_cast<std::size_t>(layout.table_entries));
    for (std::int64_t i = 0; i < layout.table_entries; ++i) {
        const std::uint8_t* entry = bytes.data() + layout.table_offset + i * layout.entry_size;
        namespace e = bmp::colour_entry;
        // Three-byte entries have no fourth byte; reading one would take the next entry's first
        // byte or run past the table.
        table.entries.push_back({entry[e::red], entry[e::green], entry[e::blue],
                                 table.three_byte_entries ? std::uint8_t{0} : entry[e::reserved]});
    }
    table.state = ListedTableState::listed;
    return table;
}

}  // namespace pelscan
