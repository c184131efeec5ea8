/*
 * Turns a file comparison into listing text: diff_text writes the report, then lay_out_listing
 * fits it to the column count.
 */
#include "controller/diff_listing.hpp"

#include <filesystem>

#include "controller/structure_texts.hpp"
#include "reports/diff_text.hpp"
#include "reports/listing_layout.hpp"

namespace pelscan {

std::string diff_listing_text(const FileDiffResult& result, int columns) {
    const auto name = [](const std::string& path) {
        return std::filesystem::path(path).filename().string();
    };
    DiffWords words = japanese_diff_words();
    // Replaces only the wording of regions; the other words stay as japanese_diff_words gives
    // them.
    words.region_name = region_kind_text;
    return lay_out_listing(diff_text(result.diff, name(result.a_path), name(result.b_path), words),
                           columns);
}

}  // namespace pelscan
