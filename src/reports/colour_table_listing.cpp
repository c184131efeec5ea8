/*
 * Turns a colour table that has already been read into the text of a listing, its lines parted by
 * kCrLf with none after the last. list_colour_table opens the file and reads the table;
 * colour_table_listing then chooses between a one-line message and the full listing. The bit count
 * must have a title in colour_table_title for the full listing to appear.
 */
#include "reports/colour_table_listing.hpp"

#include <optional>

#include "bitmap/files/file_access.hpp"
#include "bitmap/text/text_format.hpp"
#include "texts/messages.hpp"

namespace pelscan {

std::optional<std::string_view> colour_table_title(int bits) {
    switch (bits) {
        case 1:
            return messages::kTitleMonochrome;
        case 4:
            return messages::kTitle16Colours;
        case 8:
            return messages::kTitle256Colours;
        default:
            return std::nullopt;
    }
}

std::string colour_table_listing(const ListedColourTable& table) {
    switch (table.state) {
        case ListedTableState::no_table:
            return std::string(messages::kNoColourTable);
        case ListedTableState::not_listable:
            return std::string(messages::kListingError);
        case ListedTableState::unreadable:
            return std::string(messages::kUnreadableColourTable);
        case ListedTableState::listed:
            break;
    }
    const std::optional<std::string_view> title = colour_table_title(table.bits);
    // A table in the listed state still ends as the error text when its bit count has no title, 24
    // for example, so the title is dereferenced below only when it holds a value.
    if (!title) return std::string(messages::kListingError);

    std::string text(*title);
    text += kCrLf;
    // Four blanks for the index and two for the gap match the widths used in the rows, which puts
    // R, G and B over the last digit of their values.
    text += "    ";
    text += "  ";
    text += "   R   G   B";
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        const ColourTableEntry& entry = table.entries[i];
        text += kCrLf;
        text += right_aligned(decimal_text(static_cast<std::int64_t>(i)), 4);
        text += "  ";
        text += right_aligned(decimal_text(entry.red), 4);
        text += right_aligned(decimal_text(entry.green), 4);
        text += right_aligned(decimal_text(entry.blue), 4);
        // Three-byte entries have no reserved byte to show.
        if (!table.three_byte_entries) text += right_aligned(decimal_text(entry.reserved), 4);
    }
    return text;
}

std::string list_colour_table(const std::string& path, const BmpLayout& layout) {
    const ReadOnlyFile file(path);
    return colour_table_listing(read_listed_colour_table(file, layout));
}

}  // namespace pelscan
