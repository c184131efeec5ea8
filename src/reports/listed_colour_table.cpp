#include "reports/listed_colour_table.hpp"

#include <algorithm>
#include <optional>

#include "bitmap/format/bitmap_header_info.hpp"
#include "bitmap/format/bmp_format.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/colour_table_span.hpp"

namespace pelscan {

namespace {

bool has_listing_title(int bits) {
    return bits == 1 || bits == 4 || bits == 8;
}

// Entries of `entry_size` bytes: blue, green, red and, in four-byte entries, reserved.
std::vector<ColourTableEntry> entries_of(const std::vector<std::uint8_t>& bytes,
                                         std::int64_t entry_size) {
    std::vector<ColourTableEntry> entries;
    const auto size = static_cast<std::size_t>(entry_size);
    entries.reserve(bytes.size() / size);
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
        ColourTableEntry entry;
        entry.blue = bytes[at];
        entry.green = bytes[at + 1];
        entry.red = bytes[at + 2];
        if (size == bmp::kColourEntrySize) entry.reserved = bytes[at + 3];
        entries.push_back(entry);
    }
    return entries;
}

// A 12-byte core header with a bit count that has a table, or nothing: other
// pictures with such a short header keep the answer the 40-byte reading gives.
std::optional<ListedColourTable> core_header_table(const ReadOnlyFile& file,
                                                   const BmpLayout& layout) {
    if (layout.kind != HeaderKind::core || !has_listing_title(layout.bit_count)) {
        return std::nullopt;
    }

    ListedColourTable table;
    table.bits = layout.bit_count;
    table.three_byte_entries = true;
    table.state = ListedTableState::unreadable;
    // 2^bits entries of 3 bytes, unless the pixels start earlier.
    std::int64_t entries = layout.table_entries_declared;
    if (layout.pixel_offset > layout.table_offset) {
        entries =
            std::min(entries, (layout.pixel_offset - layout.table_offset) / layout.entry_size);
    }
    const std::int64_t length = entries * layout.entry_size;  // at most 256 x 3
    const auto file_size = static_cast<std::int64_t>(file.size());
    // The whole table must lie in the file, as for the longer headers.
    if (entries == 0 || layout.table_offset + length > file_size) return table;
    table.entries = entries_of(file.read_at(static_cast<std::uint64_t>(layout.table_offset),
                                            static_cast<std::uint64_t>(length)),
                               layout.entry_size);
    table.state = ListedTableState::listed;
    return table;
}

}  // namespace

ListedColourTable read_listed_colour_table(const ReadOnlyFile& file, const BmpLayout& layout) {
    if (std::optional<ListedColourTable> table = core_header_table(file, layout)) return *table;

    ListedColourTable table;
    table.bits = read_bitmap_header(layout).biBitCount();
    if (!has_listing_title(table.bits)) {
        table.state =
            table.bits == 24 ? ListedTableState::no_table : ListedTableState::not_listable;
        return table;
    }
    // The table must lie in the file as it is now, which may have changed since Open.
    const std::optional<ColourTableSpan> span = header_colour_table_span(layout);
    if (!span ||
        span->offset + span->entries * kColourEntrySize > static_cast<std::int64_t>(file.size())) {
        table.state = ListedTableState::unreadable;
        return table;
    }
    table.entries =
        entries_of(file.read_at(static_cast<std::uint64_t>(span->offset),
                                static_cast<std::uint64_t>(span->entries * kColourEntrySize)),
                   kColourEntrySize);
    table.state = ListedTableState::listed;
    return table;
}

}  // namespace pelscan
