/*
 * Writes a FileDiff as a text report: a verdict line, then the structural changes, the pixel
 * comparison and the other differing bytes. The words come from the DiffWords handed down from
 * diff_text, so one code path serves both languages. The helpers compare no files themselves; they
 * only format what the FileDiff holds, and each returns whole text for its caller to append.
 */
#include "reports/diff_text.hpp"

#include "bitmap/text/colour_text.hpp"
#include "bitmap/text/hex_text.hpp"
#include "bitmap/text/text_format.hpp"
#include "texts/messages.hpp"

namespace pelscan {

namespace {

std::string number(std::int64_t value) {
    return decimal_text(value);
}

// Tries the integer first, then the string; a value that holds neither is shown with the word for
// none.
std::string value_text(const FieldValue& value, const DiffWords& words) {
    if (const auto* n = std::get_if<std::int64_t>(&value)) return number(*n);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::string(words.none);
}

std::string colour_text(const PixelColour& colour, const DiffWords& words) {
    return colour ? rgba_text(*colour) : std::string(words.undefined);
}

std::string region_text(const std::optional<Region>& region, const DiffWords& words) {
    return region ? number(region->start) + "-" + number(region->end) : std::string(words.none);
}

std::string side_header(const DiffSide& side, const DiffWords& words) {
    return std::string(header_kind_name(side.kind)) + ", " + number(side.header_size) +
           std::string(words.bytes);
}

std::string picture_size(const DiffSide& side, const DiffWords& words) {
    return side.picture ? number(side.width) + " x " + number(side.height)
                        : std::string(words.none);
}

// Gives an empty string when nothing structural differs, so diff_text can append the result
// without a test. Each line brings its own two-blank indent and line end.
std::string structure_lines(const FileDiff& diff, const DiffWords& w) {
    std::string text;
    if (diff.headers_differ()) {
        text += "  " + std::string(w.header) + side_header(diff.a, w) + " -> " +
                side_header(diff.b, w) + "\n";
    }
    for (const FieldChange& f : diff.fields) {
        text += "  " + std::string(w.field) + f.name + std::string(w.at) + number(f.offset) + ": " +
                value_text(f.a, w) + " -> " + value_text(f.b, w) + "\n";
    }
    for (const RegionChange& r : diff.regions) {
        text += "  " + std::string(w.region) + std::string(w.region_name(r.kind)) + ": " +
                region_text(r.a, w) + " -> " + region_text(r.b, w) + "\n";
    }
    // The entry counts are compared apart from the palette changes below, so tables of unequal
    // length get this line whether or not any palette change is listed.
    if (diff.a.table_entries != diff.b.table_entries) {
        text += "  " + std::string(w.colour_table) + number(diff.a.table_entries) +
                std::string(w.entries) + " -> " + number(diff.b.table_entries) +
                std::string(w.entries) + "\n";
    }
    for (const PaletteChange& c : diff.palette) {
        text += "  " + std::string(w.colour) + number(c.index) + ": " + entry_text(c.a) + " -> " +
                entry_text(c.b) + "\n";
    }
    return text;
}

std::string pixel_lines(const FileDiff& diff, const DiffWords& w) {
    std::string text;
    // This line also appears when either side has no picture, whose size then reads as none. The
    // compared size follows only if both sides have a picture.
    if (diff.sizes_differ() || !diff.a.picture || !diff.b.picture) {
        text += "  " + std::string(w.picture) + picture_size(diff.a, w) + " -> " +
                picture_size(diff.b, w);
        if (diff.a.picture && diff.b.picture) {
            text += std::string(w.compared) + number(diff.common_width) + " x " +
                    number(diff.common_height);
        }
        text += "\n";
    }
    const PixelDiff& p = diff.pixels;
    // Written even when no pixel differs, so the count of compared pixels is always in the report.
    text += "  " + std::string(w.pixels) + number(p.differing) + std::string(w.of) +
            number(p.compared) + std::string(w.differ);
    // The box and the largest difference are printed only if some pixel differs. Right and bottom
    // count as one past the last pixel: left 3 and right 5 give a width of 2, columns 3 and 4.
    if (p.differing > 0) {
        text += std::string(w.box) + number(p.left) + "," + number(p.top) + " " +
                number(p.right - p.left) + "x" + number(p.bottom - p.top) + std::string(w.largest) +
                number(p.max_channel_delta);
    }
    text += "\n";
    for (const DifferingPixel& d : p.first) {
        text += "  " + std::string(w.pixel) + number(d.x) + "," + number(d.y) + ": " +
                colour_text(d.a, w) + " -> " + colour_text(d.b, w) + "\n";
    }
    // The size is made signed to match the pixel count. With 100 differing pixels and 10 of them
    // listed, the closing line reports 90 more; when the list holds them all, it is left out.
    const auto listed = static_cast<std::int64_t>(p.first.size());
    if (p.differing > listed) {
        text += "  " + std::string(w.more) + number(p.differing - listed) +
                std::string(w.more_end) + "\n";
    }
    return text;
}

}  // namespace

DiffWords japanese_diff_words() {
    namespace m = messages;
    // The words are matched to the members of DiffWords by position, and since they are all string
    // views, a swapped pair would still compile. Any change to the order there must be repeated
    // here. region_name gets no initialiser and so keeps its default, region_kind_name.
    return {m::kDiffSame,        m::kDiffDifferent, m::kDiffHeader,     m::kDiffBytes,
            m::kDiffField,       m::kDiffAt,        m::kDiffRegion,     m::kDiffNone,
            m::kDiffColourTable, m::kDiffEntries,   m::kDiffColour,     m::kDiffPicture,
            m::kDiffCompared,    m::kDiffPixels,    m::kDiffOf,         m::kDiffDiffer,
            m::kDiffBox,         m::kDiffLargest,   m::kDiffPixel,      m::kDiffUndefined,
            m::kDiffMore,        m::kDiffMoreEnd,   m::kDiffOtherBytes, m::kDiffFirstAt};
}

std::string rgba_text(const std::array<std::uint8_t, 4>& c) {
    return c[3] == 0xFF ? colour_hex_text(c[0], c[1], c[2])
                        : colour_hex_text(c[0], c[1], c[2], c[3]);
}

std::string entry_text(const ColourTableEntry& e) {
    std::string text = colour_hex_text(e.red, e.green, e.blue);
    // The extra byte is shown only when it is not zero, so two entries that differ in it alone, 0
    // against 1, still print as different texts.
    if (e.reserved != 0) text += "/" + hex_byte_text(e.reserved);
    return text;
}

std::string diff_text(const FileDiff& diff, std::string_view a, std::string_view b,
                      const DiffWords& words) {
    std::string text = std::string(a) + " -> " + std::string(b) + ": " +
                       std::string(diff.same() ? words.same : words.different) + "\n";
    text += structure_lines(diff, words);
    text += pixel_lines(diff, words);
    // Offset 0 is a valid first difference, so only a negative value means there is nothing to
    // report here.
    if (diff.first_other_byte >= 0) {
        text += "  " + std::string(words.other_bytes) + number(diff.other_bytes) +
                std::string(words.differ) + std::string(words.first_at) +
                number(diff.first_other_byte) + "\n";
    }
    return text;
}

}  // namespace pelscan
