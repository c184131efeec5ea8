#pragma once

#include <string>

#include "cli/terminal.hpp"

namespace pelscan::cli {

// palette FILE --format FORMAT [-o OUT]
struct PaletteExportCall {
    std::string file;
    std::string format;  // gpl, jasc, riff, act or csv
    std::string out;     // empty: standard output (text formats only)
};

// Writes the colour table of FILE, as the listing finds it, in the palette
// format. A picture whose table the listing cannot show is refused with the
// listing's own text; csv also needs the picture's pixels. Returns the exit
// status; throws FileError when FILE cannot be read or OUT cannot be written.
int run_palette_export(const PaletteExportCall& call, const Terminal& terminal);

}  // namespace pelscan::cli
