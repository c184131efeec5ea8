#include "cli/fields_command.hpp"

#include <variant>

#include "bitmap/text_format.hpp"
#include "cli/json_line.hpp"
#include "cli/read_input.hpp"
#include "reports/header_fields.hpp"
#include "reports/header_reading.hpp"

namespace pelscan::cli {

namespace {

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
    const ArrayElement& e = list.array[static_cast<std::size_t>(element)];
    return "element " + decimal_text(element) + " at " + decimal_text(e.offset) + ": " +
           std::string(array_element_kind_name(e.kind)) + "\n";
}

std::string fields_text(const HeaderFieldList& list) {
    std::string text = std::string(header_kind_name(list.kind)) + "\n";
    if (!list.array.empty()) {
        text += "OS/2 bitmap array of " +
                decimal_text(static_cast<std::int64_t>(list.array.size())) +
                (list.array.size() == 1 ? " element\n" : " elements\n");
    }
    text += "offset size  name                              raw          value        meaning\n";
    std::int64_t element = -1;
    for (const HeaderFieldEntry& field : list.fields) {
        if (field.element != element) {
            element = field.element;
            text += element_heading(list, element);
        }
        std::string line = right_aligned(decimal_text(field.offset), 6) + " ";
        line += left_aligned(decimal_text(field.size), 5) + " ";
        line += left_aligned(field.name, 33) + " ";
        line += left_aligned(field.missing ? "(missing)" : field.raw, 12) + " ";
        line += left_aligned(value_text(field), 12) + " ";
        line += field.missing ? "past the end of the file" : field.meaning.value_or("");
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text;
}

Json fields_json(const std::string& path, const HeaderFieldList& list) {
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
    return object;
}

}  // namespace

int run_fields_command(const std::string& path, bool json, const Terminal& terminal) {
    const auto file = open_partial_input(path, terminal);
    if (!file) return kExitRefused;
    const BmpLayout layout = read_headers_and_table(*file);
    const HeaderFieldList list = list_header_fields(file->bytes(), layout);
    terminal.out << (json ? json_line(fields_json(path, list)) : fields_text(list)) << std::flush;
    return kExitSuccess;
}

}  // namespace pelscan::cli
