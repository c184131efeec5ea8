/*
 * Converts one picture to the requested BMP form and reports the result as text or JSON.
 * run_convert() drives the run: it checks the request and the two paths before reading anything,
 * takes picture and profile from the input, converts, and writes only after the conversion has
 * succeeded. A form mistake ends with the usage status, another refusal with kExitRefused. The
 * helpers before it only build strings and JSON from the ConversionResult, so the wording can
 * change without touching the conversion.
 */
#include "cli/convert_command.hpp"

#include <optional>
#include <vector>

#include "bitmap/decoding/decode_outcome_text.hpp"
#include "bitmap/files/file_access.hpp"
#include "bitmap/text/text_format.hpp"
#include "cli/json_line.hpp"
#include "cli/out_is_input.hpp"
#include "cli/usage_text.hpp"
#include "controller/picture_conversion.hpp"
#include "conversions/profile_embedding.hpp"
#include "conversions/source_picture.hpp"
#include "texts/conversion_texts.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

namespace {

// A FormMistake value is used directly as an index into kCliFormMistakes, so the table needs an
// entry for each value up to the last. When a mistake is added after smallest_needs_compatible,
// name the new last one here, or this check no longer covers it.
static_assert(messages::kCliFormMistakes.size() ==
              static_cast<std::size_t>(FormMistake::smallest_needs_compatible) + 1);

std::string grouped(std::int64_t value) {
    return grouped_decimal_text(value);
}

std::string plural(std::int64_t n, std::string_view one, std::string_view many) {
    return grouped(n) + " " + std::string(n == 1 ? one : many);
}

// "info header, 8-bit, rle8", "v4 header, 32-bit 8.8.8.8, bitfields"
std::string form_text(const BmpForm& form) {
    std::string text = std::string(form_header_name(form.header)) + " header, " +
                       std::to_string(form.bits) + "-bit";
    // Channel widths are added only for forms with masks; for the others the bit count says
    // enough.
    if (form.masked()) text += " " + channel_bits_text(form.masks);
    return text + ", " + std::string(stored_compression_name(form));
}

// Words the reason a form cannot hold the picture, as a clause without a line break. The meaning
// of count and capacity depends on the kind. With 20 colours and a 16-entry limit the text is "the
// picture has 20 colours; a table of 16 entries holds 16"; without by_palette_size the bit depth
// is named as the limit instead.
std::string loss_text(const FormLoss& loss, const BmpForm& form) {
    const std::string bits = std::to_string(loss.bits) + "-bit";
    switch (loss.kind) {
        case LossKind::colours:
            if (loss.by_palette_size) {
                return "the picture has " + plural(loss.count, "colour", "colours") +
                       "; a table of " + plural(loss.capacity, "entry", "entries") + " holds " +
                       grouped(loss.capacity);
            }
            return "the picture has " + plural(loss.count, "colour", "colours") + "; " + bits +
                   " holds " + grouped(loss.capacity);
        case LossKind::alpha:
            return "the picture has " +
                   plural(loss.count, "pixel that is not opaque", "pixels that are not opaque") +
                   ", and the form has no alpha (--drop-alpha makes " +
                   (loss.count == 1 ? "it" : "them") + " opaque)";
        // Here count is the number of levels the channel uses and off_level the part of them the
        // mask cannot hold: 40 levels, 12 of them off the 32 levels of a 5-bit mask.
        case LossKind::channel_levels:
            return "the " +
                   std::string(messages::kCliChannelNames[static_cast<std::size_t>(loss.channel)]) +
                   " channel has " + plural(loss.count, "level", "levels") + ", " +
                   grouped(loss.off_level) + " of them off the " + grouped(loss.capacity) +
                   " levels of a " + std::to_string(loss.bits) +
                   "-bit mask (--reduce rounds them to the nearest)";
        // For this kind count is a side length in pixels, not a number of things counted.
        case LossKind::too_large:
            return "the picture is " + grouped(loss.count) + " pixels on a side; the " +
                   std::string(form_header_name(form.header)) + " header says at most " +
                   grouped(loss.capacity);
        case LossKind::precision:
            return "the picture has " +
                   plural(loss.count, "16-bit value that does not come back",
                          "16-bit values that do not come back") +
                   " from 8-bit sRGB (--reduce rounds " + (loss.count == 1 ? "it" : "them") +
                   " to the nearest)";
        case LossKind::none:
            break;
    }
    return {};
}

// Builds the line for a conversion that wrote nothing. A lossy outcome returns its own sentence,
// since it names the form tried and the loss; the others fill `why`, which follows the shared
// kCliNotWritten text.
std::string refusal_text(const ConvertCall& call, const ConversionResult& result) {
    std::string why;
    switch (result.outcome) {
        case ConversionOutcome::unreadable:
            why = result.png ? std::string(messages::kCliPngUnreadable)
                             : decode_outcome_text(result.decoded);
            break;
        case ConversionOutcome::lossy:
            return call.in + " not written as " + form_text(result.choice.form) + ": " +
                   loss_text(result.choice.loss, result.choice.form) + "\n";
        case ConversionOutcome::too_large:
            why = std::string(messages::kCliTooLarge);
            break;
        case ConversionOutcome::not_proven: {
            why = std::string(messages::kCliNotProven);
            if (result.differing_pixels > 0) {
                why +=
                    " (" + plural(result.differing_pixels, "pixel differs", "pixels differ") + ")";
            }
            // Finding names follow in brackets, one after another, whether or not a pixel count
            // came before them.
            for (const Finding& f : result.findings) why += " [" + std::string(f.kind().name) + "]";
            break;
        }
        // run_convert() handles converted and mistake before it calls this function, so they need
        // no reason here.
        default:
            break;
    }
    return call.in + std::string(messages::kCliNotWritten) + why + "\n";
}

Json result_json(const ConvertCall& call, const ConversionResult& result) {
    const BmpForm& form = result.choice.form;
    Json object{{"in", call.in}, {"out", call.out}, {"schema", 1}};
    object["header"] = form_header_name(form.header);
    object["bits"] = form.bits;
    object["compression"] = stored_compression_name(form);
    if (form.masked()) object["masks"] = channel_bits_text(form.masks);
    object["top_down"] = form.top_down;
    // palette_size is present for every form, 0 when there is no index table, whereas "masks" is
    // left out when the form has none. Scripts reading the object rely on that difference.
    object["palette_size"] = form.indexed() ? form.palette_size : 0;
    // Taken after run_convert() has embedded a profile, so this is the size of the file as
    // written.
    object["bytes"] = static_cast<std::int64_t>(result.bytes.size());
    object["lossless"] = result.lossless();
    object["changed_pixels"] = result.changed_pixels;
    Json warnings = Json::array();
    for (const Finding& f : result.form_warnings) warnings.push_back(f.kind().name);
    object["warnings"] = std::move(warnings);
    return object;
}

std::string result_text(const ConvertCall& call, const ConversionResult& result) {
    const BmpForm& form = result.choice.form;
    std::string text = call.in + " -> " + call.out + ": " + form_text(form) + ", " +
                       (form.top_down ? "top-down" : "bottom-up");
    if (form.indexed()) text += ", " + plural(form.palette_size, "table entry", "table entries");
    text += ", " + plural(static_cast<std::int64_t>(result.bytes.size()), "byte", "bytes");
    text += result.lossless()
                ? ", lossless"
                : ", " + plural(result.changed_pixels, "pixel", "pixels") + " changed";
    for (const Finding& f : result.form_warnings) {
        text += ", warning " + std::string(f.kind().name);
    }
    return text + "\n";
}

}  // namespace

int run_convert(const ConvertCall& call, const Terminal& terminal) {
    // A mistake visible from the options alone is reported before either file is touched.
    if (const FormMistake mistake = request_mistake(call.request); mistake != FormMistake::none) {
        terminal.err << usage_error_text(
                            "convert",
                            messages::kCliFormMistakes[static_cast<std::size_t>(mistake)])
                     << std::flush;
        return kExitUsage;
    }
    // Must come before the input is read and long before the write, which would otherwise replace
    // the source.
    if (refuse_out_is_input(call.in, call.out, terminal.err)) return kExitRefused;
    // A file that cannot be read or written ends the run at the program's
    // boundary with a message naming it.
    // The source file is held only until its picture (and profile) are taken from it.
    std::vector<std::uint8_t> input = read_whole_file(call.in);
    const SourcePicture source = read_source_picture(input, call.element);
    const std::optional<SourceProfile> profile =
        call.no_profile ? std::nullopt : source_profile(input);
    // Swapping with an empty temporary releases the memory at once, where clear() would keep the
    // capacity, so input and output need not both be held during the conversion. Nothing after
    // this may refer to `input`; picture and profile must already be taken from it.
    std::vector<std::uint8_t>().swap(input);
    ConversionResult result = convert_picture(source, call.request);
    // Some mistakes show only once the form has been chosen for the actual picture; they come back
    // in result.choice and get the same usage message and status as those found above.
    if (result.outcome == ConversionOutcome::mistake) {
        terminal.err
            << usage_error_text(
                   "convert",
                   messages::kCliFormMistakes[static_cast<std::size_t>(result.choice.mistake)])
            << std::flush;
        return kExitUsage;
    }
    if (result.outcome != ConversionOutcome::converted) {
        terminal.err << refusal_text(call, result) << std::flush;
        return kExitRefused;
    }
    // Embedding changes result.bytes in place, so it has to precede both the write and the report
    // that states the size.
    if (profile) embed_profile(*profile, result.bytes);
    write_file_replacing(call.out, result.bytes);
    // Reported only after the write has returned; a failed write throws, and no success line
    // appears.
    terminal.out << (call.json ? json_line(result_json(call, result)) : result_text(call, result))
                 << std::flush;
    return kExitSuccess;
}

}  // namespace pelscan::cli
