/*
 * Prints the header fields of a BMP file as a text table or as one JSON line, followed by what is
 * known of its colour space and alpha. run_fields_command reads the headers, builds the field list
 * and the colour space report from them, and may make a separate pass over the pixels to count
 * alpha. The text and JSON builders then work from those same results, so a change to what is
 * reported usually has to be made in both. The builders do no output themselves; the command
 * writes the finished text at the end.
 */
#include "cli/fields_command.hpp"

#include <variant>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/files/byte_source.hpp"
#include "bitmap/text/text_format.hpp"
#include "cli/alpha_json.hpp"
#include "cli/json_line.hpp"
#include "cli/read_input.hpp"
#include "reports/alpha_description.hpp"
#include "reports/colour_space_report.hpp"
#include "reports/format_identity.hpp"
#include "reports/header_fields.hpp"
#include "reports/header_reading.hpp"

namespace pelscan::cli {

namespace {

// The value is a number, a text or neither; the last shows as a dash here and as null in
// value_json.
std::string value_text(const HeaderFieldEntry& field) {
    if (const auto* number = std::get_if<std::int64_t>(&field.value)) return decimal_text(*number);
    if (const auto* text = std::get_if<std::string>(&field.value)) return *text;
    return "-";
}

Json value_json(const HeaderFieldEntry& field) {
    if (const auto* number = std::get_if<std::int64_t>(&field.value)) return *number;
    if (const auto* text = std::get_if<std::string>(&field.value)) return *text;
    return nullptr;
}

// The line that opens an element of an OS/2 bitmap array.
std::string element_heading(const HeaderFieldList& list, std::int64_t element) {
    // element must be a valid index into list.array. fields_text asks for a heading when a field's
    // element differs from the one before it, starting from -1, so fields outside an array get
    // none.
    const ArrayElement& e = list.array[static_cast<std::size_t>(element)];
    return "element " + decimal_text(element) + " at " + decimal_text(e.offset) + ": " +
           std::string(array_element_kind_name(e.kind)) + "\n";
}

// The field the alpha line goes under: the last bit mask, or the last field.
std::size_t alpha_line_after(const HeaderFieldList& list) {
    // The list must not be empty, or this subtraction wraps round; fields_text checks that before
    // calling. With 20 fields and names ending in Mask at indexes 11 to 14 the result is 14, and
    // with no such name it is 19.
    std::size_t after = list.fields.size() - 1;
    for (std::size_t i = 0; i < list.fields.size(); ++i) {
        const std::string& name = list.fields[i].name;
        // The length test comes first because size() - 4 would wrap for a shorter name and make
        // compare throw.
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, "Mask") == 0) after = i;
    }
    return after;
}

std::string fields_text(const HeaderFieldList& list, const AlphaCensus& alpha) {
    const bool alpha_line = alpha_worth_telling(alpha) && !list.fields.empty();
    // Without an alpha line this is one past the last index, which the loop below never reaches.
    const std::size_t alpha_after = alpha_line ? alpha_line_after(list) : list.fields.size();
    std::string text = std::string(header_kind_name(list.kind)) + "\n";
    if (!list.array.empty()) {
        text += "OS/2 bitmap array of " +
                decimal_text(static_cast<std::int64_t>(list.array.size())) +
                (list.array.size() == 1 ? " element\n" : " elements\n");
    }
    text += "offset size  name                              raw          value        meaning\n";
    // -1 is the element of fields that belong to no array, so an ordinary file prints no element
    // heading.
    std::int64_t element = -1;
    for (std::size_t i = 0; i < list.fields.size(); ++i) {
        const HeaderFieldEntry& field = list.fields[i];
        if (field.element != element) {
            element = field.element;
            text += element_heading(list, element);
        }
        // The widths follow the heading line above; change them together. Padding left at the end
        // of a line by an empty meaning is trimmed before it is added.
        std::string line = right_aligned(decimal_text(field.offset), 6) + " ";
        line += left_aligned(decimal_text(field.size), 5) + " ";
        line += left_aligned(field.name, 33) + " ";
        line += left_aligned(field.missing ? "(missing)" : field.raw, 12) + " ";
        line += left_aligned(value_text(field), 12) + " ";
        line += field.missing ? "past the end of the file" : field.meaning.value_or("");
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
        // 13 spaces are the offset and size columns with their separators (6 + 1 + 5 + 1), which
        // puts the alpha line under the names.
        if (i == alpha_after) text += std::string(13, ' ') + alpha_line_text(alpha) + "\n";
    }
    return text;
}

Json text_or_null(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

// Keys that do not apply are treated in two ways: raw and meaning stay present as null, while
// element, alpha and array are left out altogether. A reader can therefore take the presence of
// array as the sign of a bitmap array.
Json fields_json(const std::string& path, const HeaderFieldList& list, const AlphaCensus& alpha,
                 const FormatIdentity& format) {
    Json object = file_object(path);
    object["header"] = header_kind_name(list.kind);
    Json fields = Json::array();
    for (const HeaderFieldEntry& field : list.fields) {
        Json entry = Json::object();
        entry["name"] = field.name;
        entry["offset"] = field.offset;
        entry["size"] = field.size;
        entry["raw"] = field.missing ? Json(nullptr) : Json(field.raw);
        entry["value"] = value_json(field);
        entry["meaning"] = field.meaning ? Json(*field.meaning) : Json(nullptr);
        if (field.element >= 0) entry["element"] = field.element;
        fields.push_back(std::move(entry));
    }
    object["fields"] = std::move(fields);
    if (alpha_worth_telling(alpha)) object["alpha"] = alpha_json(alpha);
    if (!list.array.empty()) {
        Json array = Json::array();
        for (const ArrayElement& e : list.array) {
            array.push_back(Json{{"offset", e.offset},
                                 {"kind", array_element_kind_name(e.kind)},
                                 {"next", e.next},
                                 {"image_offset", e.image_offset}});
        }
        object["array"] = std::move(array);
    }
    object["format"] = Json{{"name", text_or_null(format.name)},
                            {"version", text_or_null(format.version)},
                            {"puid", text_or_null(format.puid)},
                            {"mime", text_or_null(format.mime)},
                            {"header", text_or_null(format.header)}};
    return object;
}

// The colour space under the table, one labelled line each.
std::string colour_space_text(const ColourSpaceReport& report) {
    std::string text;
    for (const ColourSpaceLine& line : colour_space_lines(report)) {
        text += line.label + ": " + line.value + "\n";
    }
    return text;
}

// A profile that did not parse keeps its header values and gets a null description, so parsed
// tells whether the description can be used.
Json profile_json(const IccProfile& profile) {
    Json object = Json::object();
    object["parsed"] = profile.parsed;
    object["description"] = profile.parsed ? Json(profile.description) : Json(nullptr);
    object["version"] = profile.version;
    object["device_class"] = profile.device_class;
    object["colour_space"] = profile.colour_space;
    object["connection_space"] = profile.connection_space;
    object["size"] = profile.declared_size;
    Json tags = Json::array();
    for (const IccTag& tag : profile.tags) {
        tags.push_back(
            Json{{"signature", tag.signature}, {"offset", tag.offset}, {"size", tag.size}});
    }
    object["tags"] = std::move(tags);
    return object;
}

Json colour_space_json(const ColourSpaceReport& report) {
    const ColourSpace& space = report.space;
    Json object = Json::object();
    object["kind"] = colour_space_kind_name(space.kind);
    // Endpoints and gammas are written for a calibrated space alone. An endpoint without a defined
    // chromaticity stays in the object as null, so red, green and blue are there in any case.
    if (space.kind == ColourSpaceKind::calibrated) {
        Json endpoints = Json::object();
        const char* names[3] = {"red", "green", "blue"};
        for (std::size_t c = 0; c < 3; ++c) {
            const Chromaticity& xy = space.chromaticities[c];
            endpoints[names[c]] = xy.defined ? Json{{"x", xy.x}, {"y", xy.y}} : Json(nullptr);
        }
        object["endpoints"] = std::move(endpoints);
        object["gammas"] = Json::array({space.gammas[0], space.gammas[1], space.gammas[2]});
    }
    if (space.kind == ColourSpaceKind::linked || space.kind == ColourSpaceKind::embedded) {
        object["profile_offset"] = space.profile.offset;
        object["profile_size"] = space.profile.size;
    }
    if (report.linked) object["linked_file"] = report.linked->name;
    // A profile whose header is incomplete is left out, since profile_json would report values
    // from that header.
    if (report.profile && report.profile->header_complete) {
        object["profile"] = profile_json(*report.profile);
    }
    return object;
}

}  // namespace

int run_fields_command(const std::string& path, bool json, const Terminal& terminal) {
    const auto file = open_partial_input(path, terminal);
    if (!file) return kExitRefused;
    const BmpLayout layout = read_headers_and_table(*file);
    const std::span<const std::uint8_t> bytes = file->bytes();
    const HeaderFieldList list = list_header_fields(bytes, layout);
    const ColourSpaceReport colour = read_colour_space_report(bytes, layout);
    // What the pixels hold of alpha, from one streamed pass that keeps no colours.
    AlphaCensus alpha;
    // The pixel pass is made when there is no bitmap array and the headers declare alpha worth
    // telling. Otherwise alpha keeps its default and the pixels are not decoded here.
    if (list.array.empty() && alpha_worth_telling(alpha_declaration(layout))) {
        FileSource source(path);
        // Both callbacks are empty because the census in the returned result is all that is used.
        // The source opens the file by its path again, apart from the partial reading above.
        alpha = decode_bmp_rows(
                    source, [](const DecodeReport&) {}, [](const DecodedRow&) {}, RowColours::none)
                    .alpha;
    }
    if (json) {
        // The format is identified in this branch alone, as the text output does not show it.
        const FormatIdentity format = identify_format(bytes, file->size());
        Json object = fields_json(path, list, alpha, format);
        if (colour.space.kind != ColourSpaceKind::none)
            object["colour_space"] = colour_space_json(colour);
        terminal.out << json_line(object) << std::flush;
    } else {
        terminal.out << fields_text(list, alpha) << colour_space_text(colour) << std::flush;
    }
    return kExitSuccess;
}

}  // namespace pelscan::cli
