/*
 * Builds one line of English from a DecodeReport by switching on its outcome. A decoded picture is
 * described by its form followed by optional counts of odd pixels, while a refusal is worded from
 * the header fields or the embedded stream that caused it. The helpers only read the report, so it
 * must already have been filled by the planning and decoding steps.
 */
#include "bitmap/decoding/decode_outcome_text.hpp"

#include "bitmap/format/bmp_rules.hpp"
#include "bitmap/text/text_format.hpp"

namespace pelscan {

namespace {

// The trailing space lets `what` follow directly: 1 gives "1 pixel undefined", 3 gives "3 pixels
// undefined".
std::string count_text(std::int64_t n, const char* what) {
    return decimal_text(n) + (n == 1 ? " pixel " : " pixels ") + what;
}

std::string bits_text(const BmpLayout& layout) {
    return decimal_text(layout.bit_count) + "-bit pixels";
}

// OS/2's own two codes by their OS/2 names, every other code as Windows reads it.
std::string compression_words(const BmpLayout& layout) {
    if (layout.is_os2_huffman() || layout.is_os2_rle24()) {
        // The result is dereferenced at once, which relies on compression_rule having an entry for
        // both OS/2 codes under this header kind.
        return std::string(compression_rule(layout.compression, layout.kind)->english);
    }
    return compression_text(layout.compression);
}

// Anything but jpeg reads as PNG, so call this only once report.embedded has been set.
std::string embedded_name(const DecodeReport& report) {
    return report.embedded == EmbeddedKind::jpeg ? "embedded JPEG" : "embedded PNG";
}

std::string size_text(std::int64_t width, std::int64_t height) {
    return decimal_text(width) + " x " + decimal_text(height);
}

std::string form_text(const DecodeReport& report) {
    // The bit count belongs to the BMP header, not to the stream inside, so it is left out here;
    // the size is the stream's own.
    if (report.form == PixelForm::embedded) {
        return embedded_name(report) + ", " + size_text(report.width, report.height);
    }
    std::string text = decimal_text(report.layout.bit_count) + "-bit ";
    const PixelFormTraits& form = pixel_form_traits(report.form);
    switch (form.channels) {
        case ChannelLayout::none:
        case ChannelLayout::palette_index:
            text += "palette";
            break;
        case ChannelLayout::bgr8:
            text += "RGB";
            break;
        case ChannelLayout::bit_masks:
            // Masks that came from the file are named, so a 32-bit picture with an alpha mask
            // reads "32-bit bit fields with alpha".
            text += report.layout.mask_source == MaskSource::defaults ? "RGB" : "bit fields";
            if (report.has_alpha) text += " with alpha";
            break;
        case ChannelLayout::bgra16_linear:
            text += "linear-light RGBA";
            break;
        case ChannelLayout::stream:
            break;
    }
    // Each optional part brings its own leading comma, so any of them can be missing: an uncoded
    // 24-bit picture stored top row first gives "24-bit RGB, top-down".
    if (form.coded()) text += ", " + compression_words(report.layout);
    if (report.layout.top_down) text += ", top-down";
    return text;
}

std::string decoded_text(const DecodeReport& report) {
    std::string text = form_text(report);
    if (report.undefined_pixels > 0) {
        text += ", " + count_text(report.undefined_pixels, "undefined");
    }
    if (report.out_of_range_pixels > 0) {
        text += ", " + count_text(report.out_of_range_pixels, "past the colour table");
    }
    return text;
}

std::string array_element_text(const DecodeReport& report) {
    const std::string count = decimal_text(report.array_elements);
    // This test comes first because choose_base leaves array_elements unset for a file that is no
    // array. The signature is that of the file's start, since plan_decode reads the layout from
    // there when no element could be chosen.
    if (!starts_os2_bitmap_array(report.layout.signature)) {
        return "no element " + decimal_text(report.array_element) +
               ": the file is no OS/2 bitmap array and holds one picture, element 0";
    }
    // choose_base stores the index it settled on, so a negative result of first_bitmap() arrives
    // here.
    if (report.array_element < 0) {
        return "OS/2 bitmap array of " + count + " elements without a bitmap";
    }
    return "no element " + decimal_text(report.array_element) + " in the OS/2 bitmap array of " +
           count + " elements";
}

}  // namespace

std::string decode_outcome_text(const DecodeReport& report) {
    const BmpLayout& layout = report.layout;
    switch (report.outcome) {
        case DecodeOutcome::not_run:
            break;
        case DecodeOutcome::decoded:
            return decoded_text(report);
        case DecodeOutcome::no_headers:
            return "no BMP headers";
        case DecodeOutcome::unknown_header_size:
            return "information header of " + decimal_text(layout.header_size) + " bytes not known";
        case DecodeOutcome::header_cut_short:
            return std::string(header_kind_name(layout.kind)) + " cut short";
        // plan_embedded leaves this outcome in place when it cannot get a size from the stream, so
        // no size is given.
        case DecodeOutcome::embedded_stream:
            return embedded_name(report);
        // report.width and height still hold the BMP header's size at this point; the size that
        // failed the check is in embedded_width and embedded_height.
        case DecodeOutcome::embedded_too_large:
            return embedded_name(report) + " of " +
                   size_text(report.embedded_width, report.embedded_height) +
                   " pixels larger than its stream can hold";
        case DecodeOutcome::no_pixels:
            return "no pixels: width " + decimal_text(layout.width) + ", height " +
                   decimal_text(layout.height);
        case DecodeOutcome::bit_count_not_decoded:
            return bits_text(layout) + " not decoded";
        // Here the bit count is refused only in combination with this compression, so both are
        // named.
        case DecodeOutcome::bit_count_mismatch:
            return compression_words(layout) + " with " + bits_text(layout) + " not decoded";
        case DecodeOutcome::masks_cut_short:
            return "bit masks cut short";
        case DecodeOutcome::masks_missing:
            return bits_text(layout) + " without bit masks not decoded";
        case DecodeOutcome::compression_not_decoded:
            return compression_words(layout) + " not decoded";
        // Worded from the layout because plan_decode fills the report's size only when a plan was
        // made; width times rows is also what the header claims in pixels.
        case DecodeOutcome::larger_than_file:
            return "picture of " + decimal_text(layout.width) + " x " + decimal_text(layout.rows) +
                   " pixels larger than the file can hold";
        case DecodeOutcome::no_such_array_element:
            return array_element_text(report);
        case DecodeOutcome::array_element_not_bitmap:
            return "element " + decimal_text(report.array_element) +
                   " of the OS/2 bitmap array is no bitmap and not decoded";
    }
    // Reached for not_run, and for a value that no case names.
    return {};
}

}  // namespace pelscan
