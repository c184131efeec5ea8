#pragma once

#include <cstdint>
#include <string>

#include "bitmap/format/os2_bitmap_array.hpp"
#include "cli/terminal.hpp"
#include "conversions/form_choice.hpp"

namespace pelscan::cli {

// pelscan-cli convert IN OUT [form options]: IN (a BMP file or a PNG file)
// written to OUT in the form asked for, proven lossless (or with the changes
// --drop-alpha and --reduce accept), or nothing written.
struct ConvertCall {
    std::string in;
    std::string out;
    FormRequest request;
    std::int64_t element = kFirstBitmap;
    bool json = false;
    // An embedded ICC profile of IN is kept in V5 output unless this is set.
    bool no_profile = false;
};

// Exit status 0 when OUT was written; 1 when the picture does not fit the
// form, IN cannot be read or OUT cannot be written; 2 for a form that breaks
// a rule of the format.
int run_convert(const ConvertCall& call, const Terminal& terminal);

}  // namespace pelscan::cli
