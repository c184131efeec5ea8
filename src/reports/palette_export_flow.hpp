#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "bitmap/bitmap_header.hpp"
#include "reports/listed_colour_table.hpp"
#include "reports/palette_export.hpp"

namespace pelscan {

// The steps of exporting a picture's colour table that differ between the
// window (a dialog, message boxes) and pelscan-cli (options, its own texts).
struct PaletteExportSteps {
    // The picture has no table the listing would list; `table` says why.
    std::function<void(const ListedColourTable& table)> no_palette;
    // The format to write, or nothing when the user cancels.
    std::function<std::optional<PaletteFormat>()> choose_format;
    // A CSV needs the pixels, and they cannot be decoded.
    std::function<void()> pixels_unreadable;
    // Writes the finished palette file where it belongs.
    std::function<void(std::span<const std::uint8_t> bytes)> deliver;
};

// Exports the colour table of the picture at `path`, found as the listing
// finds it with `header`: reads the table, asks for the format only when
// there is one, makes the file (reading the pixels for a CSV) and delivers
// it. Throws FileError when the picture cannot be read.
void export_palette(const std::string& path, const BitmapHeaderInfo& header,
                    const PaletteExportSteps& steps);

}  // namespace pelscan
