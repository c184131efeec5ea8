#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "conversions/bmp_encoder.hpp"
#include "conversions/form_choice.hpp"
#include "reports/check_report.hpp"

namespace pelscan {

// What became of a conversion.
enum class ConversionOutcome {
    converted,   // bytes holds the new file, proven
    unreadable,  // the input gives no picture (see decoded, png)
    mistake,     // the form asked for breaks a rule of the format (choice.mistake)
    lossy,       // the picture does not fit the form (choice.loss)
    too_large,   // the file would pass 4 GiB
    not_proven,  // the new file does not read back as the picture, or the check faults it
};

struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::unreadable;
    bool png = false;      // the input is a PNG file
    DecodeReport decoded;  // what decoding the input found
    FormChoice choice;
    std::vector<std::uint8_t> bytes;  // the new file
    std::int64_t changed_pixels = 0;  // pixels the reductions asked for changed
    // not_proven: pixels that read back otherwise than written, and the
    // errors and warnings the check finds in the new file.
    std::int64_t differing_pixels = 0;
    std::vector<Finding> findings;
    // Warnings the check gives any file of the form asked for (2-bit pixels).
    std::vector<Finding> form_warnings;
    bool lossless() const { return changed_pixels == 0; }
};

// Converts a BMP file (element `element` of an OS/2 bitmap array) or a PNG
// file into the form the request gives, in memory. Every file it gives back
// is proven: decoded again, it gives the picture pixel for pixel (with the
// changes the request accepts), and the check finds no error or warning in it.
ConversionResult convert_picture(std::span<const std::uint8_t> input, const FormRequest& request,
                                 std::int64_t element = kFirstBitmap);

// The same for the picture already read.
ConversionResult convert_picture(const SourcePicture& source, const FormRequest& request);

}  // namespace pelscan
