/*
 * Formats one row of a byte dump, as text lines or as one JSON object on a line, and appends it to
 * a string the caller owns. Both forms take the same row: its offset, up to 16 bytes and the
 * annotations that go with them. The text form places the bytes in fixed columns; the JSON form
 * puts its punctuation together by hand and leaves header fields to the JSON library, since their
 * values need escaping. Between calls nothing is kept but a constant table of byte texts.
 */
#include "cli/dump_rows.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <variant>

#include "bitmap/text/byte_glyph.hpp"
#include "bitmap/text/hex_text.hpp"
#include "bitmap/text/text_format.hpp"
#include "cli/json_line.hpp"

namespace pelscan::cli {

namespace {

// Ten spaces, for eight offset digits and the gap of two: annotations start under the first hex
// pair as long as the offset fits in eight digits.
constexpr std::string_view kIndent = "          ";

// Each byte's two hex digits and how the text column shows it.
struct ByteTexts {
    std::array<std::array<char, 2>, 256> hex{};
    std::array<char, 256> shown{};
};

// Evaluated at compile time for the table in append_bytes_line, which leaves one lookup per byte
// for the digits and one for the glyph.
constexpr ByteTexts byte_texts() {
    ByteTexts texts;
    for (std::size_t byte = 0; byte < 256; ++byte) {
        texts.hex[byte] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        texts.shown[byte] = byte_glyph(static_cast<std::uint8_t>(byte));
    }
    return texts;
}

// "OFFSET  XX XX ... XX  XX ... XX  text": fixed columns, spaces where the
// row is short; written in place, as this runs for every row of a large file.
void append_bytes_line(std::string& out, std::int64_t offset, std::span<const std::uint8_t> bytes) {
    // The offset in at least 8 digits.
    append_hex_digits(out, static_cast<std::uint64_t>(offset), 8);
    // A gap of 2, 16 cells of 3 and 2 more put the text at column 52. With the extra space between
    // the halves the last hex pair ends at column 49, so two blanks remain before the text.
    constexpr std::size_t kText = 2 + 3 * kDumpRowBytes + 2;
    const std::size_t at = out.size();
    // The spaces written here serve as the gaps and as the empty cells of a short row. The pointer
    // below is taken after this append, because growth may move the buffer. More than
    // kDumpRowBytes bytes would run the hex cells into the text column.
    out.append(kText + bytes.size() + 1, ' ');
    char* line = out.data() + at;
    static constexpr ByteTexts texts = byte_texts();
    // Two halves of eight, each with a fixed layout the compiler can unroll.
    for (std::size_t half = 0; half < bytes.size(); half += 8) {
        const std::size_t n = std::min<std::size_t>(8, bytes.size() - half);
        // half / 8 is the extra space before the second half: byte 8 lands at 2 + 24 + 1 = 27.
        char* hex = line + 2 + 3 * half + half / 8;
        char* shown = line + kText + half;
        const std::uint8_t* from = bytes.data() + half;
        for (std::size_t i = 0; i < n; ++i) {
            std::memcpy(hex + 3 * i, texts.hex[from[i]].data(), 2);
            shown[i] = texts.shown[from[i]];
        }
    }
    line[kText + bytes.size()] = '\n';
}

}  // namespace

void append_text_row(std::string& out, std::int64_t offset, std::span<const std::uint8_t> bytes,
                     const std::vector<ByteAnnotation>& annotations, std::int64_t file_size) {
    if (!bytes.empty()) append_bytes_line(out, offset, bytes);
    for (const ByteAnnotation& a : annotations) {
        out += kIndent;
        append_annotation_text(out, a, file_size);
        out += '\n';
    }
}

namespace {

// Starts with a comma, so a member must already stand before it in the object. The key is written
// unescaped.
void append_key(std::string& out, std::string_view key, std::int64_t value) {
    out += ",\"";
    out += key;
    out += "\":";
    append_decimal(out, value);
}

void append_region_name(std::string& out, RegionKind kind) {
    out += '"';
    out += region_kind_name(kind);
    out += '"';
}

// A header field's name, value and meaning, escaped as JSON (the value of
// bfType is the file's own bytes).
std::string field_json(const ByteAnnotation& a) {
    // Annotations of the two field kinds must carry a field, as it is dereferenced unchecked.
    const HeaderFieldEntry& field = *a.field;
    Json object = Json::object();
    object["kind"] = a.kind == AnnotationKind::field ? "field" : "missing_field";
    object["name"] = field.name;
    object["offset"] = field.offset;
    object["size"] = field.size;
    if (a.kind == AnnotationKind::field) {
        if (const auto* number = std::get_if<std::int64_t>(&field.value)) {
            object["value"] = *number;
        } else if (const auto* text = std::get_if<std::string>(&field.value)) {
            object["value"] = *text;
        } else {
            object["value"] = nullptr;
        }
        object["meaning"] = field.meaning ? Json(*field.meaning) : Json(nullptr);
    }
    // Bytes that are not valid UTF-8 become the replacement character; the library's default
    // handler would throw on them.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void append_annotation_json(std::string& out, const ByteAnnotation& a, std::int64_t file_size) {
    switch (a.kind) {
        case AnnotationKind::region:
        case AnnotationKind::missing:
            out += a.kind == AnnotationKind::region ? "{\"kind\":\"region\",\"region\":"
                                                    : "{\"kind\":\"missing\",\"region\":";
            append_region_name(out, a.region);
            append_key(out, "start", a.start);
            append_key(out, "end", a.end);
            break;
        case AnnotationKind::field:
        case AnnotationKind::missing_field:
            out += field_json(a);
            // field_json has already closed its object, so this returns before the brace the other
            // kinds share.
            return;
        case AnnotationKind::colour_entries:
        case AnnotationKind::missing_entries:
            out += a.kind == AnnotationKind::colour_entries ? "{\"kind\":\"colour_table\""
                                                            : "{\"kind\":\"missing_entries\"";
            append_key(out, "first", a.first);
            append_key(out, "last", a.last);
            break;
        case AnnotationKind::pixels:
            out += "{\"kind\":\"pixels\"";
            append_key(out, "row", a.row);
            append_key(out, "first", a.first);
            append_key(out, "last", a.last);
            break;
        case AnnotationKind::overlap:
            out += "{\"kind\":\"overlap\",\"regions\":[";
            append_region_name(out, a.region);
            out += ',';
            append_region_name(out, a.other);
            out += ']';
            append_key(out, "start", a.start);
            append_key(out, "end", a.end);
            break;
        case AnnotationKind::end_code_missing:
            out += "{\"kind\":\"end_code_missing\"";
            break;
        case AnnotationKind::range_cut:
            out += "{\"kind\":\"range_cut\"";
            append_key(out, "file_size", file_size);
            break;
    }
    out += '}';
}

}  // namespace

void append_json_row(std::string& out, std::string_view prefix, std::int64_t offset,
                     std::span<const std::uint8_t> bytes,
                     const std::vector<ByteAnnotation>& annotations, std::int64_t file_size) {
    out += prefix;
    append_key(out, "offset", offset);
    out += ",\"bytes\":\"";
    append_hex_bytes(out, bytes, "");
    out += "\",\"annotations\":[";
    for (std::size_t i = 0; i < annotations.size(); ++i) {
        if (i > 0) out += ',';
        append_annotation_json(out, annotations[i], file_size);
    }
    out += "]}\n";
}

}  // namespace pelscan::cli
