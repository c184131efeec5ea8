#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "reports/listed_colour_table.hpp"
#include "reports/palette_export.hpp"

namespace pelscan {

// The steps of exporting a picture's colour table that differ between the
// window (a dialog, message boxes) and pelscan-cli (options, its own texts).
struct PaletteExportSteps {
    // The picture has no colour table to export, or one cut short; `table` says which.
    std::function<void(const ListedColourTable& table)> no_palette;
    // The format to write, or nothing when the user cancels.
    std::function<std::optional<PaletteFormat>()> choose_format;
    // A CSV needs the pixels, and they cannot be decoded.
    std::function<void()> pixels_unreadable;
    // Writes the finished palette file where it belongs.
    std::function<void(std::span<const std::uint8_t> bytes)> deliver;
};

// Exports the colour table of the picture at `path` as the model places it
// (model_colour_table): reads the file, asks for the format only when there is
// a table, makes the file (counting the pixels for a CSV) and delivers it.
// Throws FileError when the picture cannot be read.
void export_palette(const std::string& path, const PaletteExportSteps& steps);

}  // namespace pelscan
