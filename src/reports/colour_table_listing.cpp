#include "reports/colour_table_listing.hpp"

#include <optional>

#include "bitmap/colour_table_span.hpp"
#include "bitmap/file_access.hpp"
#include "bitmap/text_format.hpp"
#include "controller/messages.hpp"
#include "controller/viewer_controller.hpp"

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

std::string colour_table_listing(std::span<const std::uint8_t> table_bytes,
                                 const BitmapHeaderInfo& header, bool table_readable) {
    const std::optional<std::string_view> title = colour_table_title(header.biBitCount);
    if (!title) {
        return std::string(header.biBitCount == 24 ? messages::kNoColourTable
                                                   : messages::kListingError);
    }
    if (!table_readable) return std::string(messages::kUnreadableColourTable);

    std::string text(*title);
    text += kCrLf;
    text += "    ";
    text += "  ";
    text += "   R   G   B";
    namespace e = bmp::colour_entry;
    const std::size_t entry_size = bmp::kColourEntrySize;
    const std::size_t entries = table_bytes.size() / entry_size;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = &table_bytes[i * entry_size];
        text += kCrLf;
        text += right_aligned(decimal_text(static_cast<std::int64_t>(i)), 4);
        text += "  ";
        text += right_aligned(decimal_text(entry[e::red]), 4);
        text += right_aligned(decimal_text(entry[e::green]), 4);
        text += right_aligned(decimal_text(entry[e::blue]), 4);
        text += right_aligned(decimal_text(entry[e::reserved]), 4);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> read_colour_table(const std::string& path,
                                                           const BitmapHeaderInfo& header) {
    const ReadOnlyFile file(path);
    const std::optional<ColourTableSpan> span = colour_table_span(header, file.size());
    if (!span) return std::nullopt;
    return file.read_at(static_cast<std::uint64_t>(span->offset),
                        static_cast<std::uint64_t>(span->entries * bmp::kColourEntrySize));
}

std::string list_colour_table(const std::string& path, const BitmapHeaderInfo& header) {
    const std::optional<std::vector<std::uint8_t>> table = read_colour_table(path, header);
    if (!table) return colour_table_listing({}, header, false);
    return colour_table_listing(*table, header, true);
}

void ViewerController::list_colour_table_command() {
    run_command([this] {
        if (current_path().empty()) return refuse(Refusal::no_file);
        // Read first, so a file that has gone away leaves the listing box as it was.
        const std::string listing = list_colour_table(current_path(), header());
        view().set_listing_text("");
        view().repaint_listing();
        view().set_listing_text(listing);
    });
}

}  // namespace pelscan
