/*
 * Breaks report lines to a fixed column width by cutting each into unbreakable pieces and filling
 * output lines with them. lay_out_listing splits the text at line feeds; lay_out_line writes a
 * line's leading spaces, has pieces_of cut up the rest and places the pieces in order, leaving to
 * append_split a piece that does not fit even so. Widths are counted in columns but positions in
 * bytes, and listing_character_columns gives both, so the two must not be mixed. Nothing is
 * remembered from one report line to the next.
 */
#include "reports/listing_layout.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

#include "bitmap/text/text_format.hpp"

namespace pelscan {

std::size_t listing_character_columns(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text is shortened to the bytes left, which keeps the
    // reads below and the callers' steps within the text. `at` itself must lie before the end.
    length = std::min(length, text.size() - at);
    if (length == 1) return 1;
    if (length == 3) {
        // U+FF61..U+FF9F: EF BD A1..EF BE 9F.
        const auto second = static_cast<unsigned char>(text[at + 1]);
        // U+FF71 is EF BD B1 and passes the first test below, so it takes one column; the
        // full-width U+FF01 is EF BC 81 and takes two.
        if (lead == 0xEF && (second == 0xBD || second == 0xBE)) {
            const auto third = static_cast<unsigned char>(text[at + 2]);
            if ((second == 0xBD && third >= 0xA1) || (second == 0xBE && third <= 0x9F)) return 1;
        }
    }
    return 2;
}

namespace {

// A piece of a line that is never broken, and whether a space stood before it.
struct Piece {
    std::string text;
    std::size_t columns = 0;
    bool after_space = false;
};

// Punctuation that never starts a line.
bool closes(std::string_view character) {
    constexpr std::string_view kClosing[] = {"、", "。", "）", "」", "：", ":", ",", ".", ")"};
    return std::find(std::begin(kClosing), std::end(kClosing), character) != std::end(kClosing);
}

// Punctuation after which a line may break.
bool separates(std::string_view character) {
    return character == "、" || character == "。" || character == "・";
}

// Splits a line's text into pieces: at spaces, except the one before an
// arrow; where full-width text meets half-width text; and after Japanese
// punctuation. A run of Japanese words stays whole unless it is wider than
// the box.
std::vector<Piece> pieces_of(std::string_view text) {
    std::vector<Piece> pieces(1);
    bool previous_wide = false;
    std::string_view previous;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const std::size_t columns = listing_character_columns(text, at, length);
        const std::string_view character = text.substr(at, length);
        at += length;
        // The space is kept only as a flag on the next piece, so a run of spaces between words
        // shrinks to one. The space before an arrow stays in the text: "12 -> 5" gives "12 ->" and
        // "5".
        if (character == " " && !text.substr(at).starts_with("->")) {
            if (!pieces.back().text.empty()) pieces.emplace_back();
            pieces.back().after_space = true;
            previous_wide = false;
            previous = {};
            continue;
        }
        const bool wide = columns > 1;
        // "幅、12" gives "幅、" and "12": the comma joins the piece before it, and the digit then
        // starts a new one.
        if (!pieces.back().text.empty() && !closes(character) &&
            (wide != previous_wide || separates(previous))) {
            pieces.emplace_back();
        }
        pieces.back().text += character;
        pieces.back().columns += columns;
        previous_wide = wide;
        previous = character;
    }
    // Empty text or a space at the end leaves an empty last piece.
    if (pieces.back().text.empty()) pieces.pop_back();
    return pieces;
}

// Breaks between characters a piece wider than a whole line, keeping "->" whole.
void append_split(std::string& out, const std::string& text, std::size_t& used, std::size_t width,
                  const std::string& indent) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const std::size_t columns = listing_character_columns(text, at, length);
        const bool arrow = text.compare(at, 2, "->") == 0;
        // An arrow needs two columns. Without the second condition, a character too wide for a
        // line holding only its indent would leave a blank line behind.
        if (used + columns + (arrow ? 1 : 0) > width && used > indent.size()) {
            out += kCrLf;
            out += indent;
            used = indent.size();
        }
        out.append(text, at, arrow ? 2 : length);
        used += arrow ? 2 : columns;
        at += arrow ? 2 : length;
    }
}

void lay_out_line(std::string& out, std::string_view line, std::size_t width) {
    // A line of spaces alone is all indent: it has no pieces and comes out unchanged.
    const std::size_t first_indent = line.find_first_not_of(' ') == std::string_view::npos
                                         ? line.size()
                                         : line.find_first_not_of(' ');
    const std::string indent(first_indent + 2, ' ');
    out.append(first_indent, ' ');
    std::size_t used = first_indent;
    bool line_started = false;
    for (const Piece& piece : pieces_of(line.substr(first_indent))) {
        const std::size_t space = line_started && piece.after_space ? 1 : 0;
        // With width 10, "ab cdefg" uses 8 columns; " hij" would make 12, so "hij" moves to the
        // next line, its space dropped, and ends at column 5 after the indent of 2.
        if (line_started && used + space + piece.columns > width) {
            out += kCrLf;
            out += indent;
            used = indent.size();
        } else if (space > 0) {
            out += ' ';
            ++used;
        }
        if (used + piece.columns > width) {
            append_split(out, piece.text, used, width, indent);
        } else {
            out += piece.text;
            used += piece.columns;
        }
        line_started = true;
    }
    out += kCrLf;
}

}  // namespace

std::string lay_out_listing(std::string_view text, int columns) {
    // The lower limit also keeps a negative `columns` from turning into a huge unsigned width.
    const auto width = static_cast<std::size_t>(std::max(columns, 8));
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lay_out_line(out, text.substr(0, end), width);
        // A last line without LF still gets its CR LF, while a final LF adds no empty line.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace pelscan
