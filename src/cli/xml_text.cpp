/*
 * Escapes text for XML and tells beforehand whether escaping would lose anything. Both functions
 * rest on utf8_text and on one test for the two non-characters, so a change to what xml_text
 * replaces has to be matched in xml_keeps.
 */
#include "cli/xml_text.hpp"

#include "cli/json_line.hpp"

namespace pelscan::cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// U+FFFE and U+FFFF in UTF-8: characters XML 1.0 leaves out with the C0 controls.
bool is_non_character_at(std::string_view text, std::size_t at) {
    // The length test comes first, so the two bytes after `at` are read only when they exist.
    return text.size() - at >= 3 && text[at] == '\xEF' && text[at + 1] == '\xBF' &&
           (text[at + 2] == '\xBE' || text[at + 2] == '\xBF');
}

}  // namespace

std::string xml_text(std::string_view text) {
    // XML holds only characters: a name's bytes that are not UTF-8 show as U+FFFD.
    const std::string characters = utf8_text(std::string(text));
    std::string safe;
    safe.reserve(characters.size());
    for (std::size_t at = 0; at < characters.size(); ++at) {
        const char c = characters[at];
        switch (c) {
            case '&':
                safe += "&amp;";
                break;
            case '<':
                safe += "&lt;";
                break;
            case '>':
                safe += "&gt;";
                break;
            case '"':
                safe += "&quot;";
                break;
            case '\'':
                safe += "&#39;";
                break;
            case '\n':
                safe += "&#10;";
                break;
            case '\r':
                safe += "&#13;";
                break;
            case '\t':
                safe += "&#9;";
                break;
            default:
                // Without the cast, bytes from 0x80 up would be negative where char is signed and
                // be replaced as controls.
                if (static_cast<unsigned char>(c) < 0x20) {
                    safe += kReplacement;
                } else if (is_non_character_at(characters, at)) {
                    safe += kReplacement;
                    // Skips two of the sequence's three bytes; the loop's own step takes the
                    // third.
                    at += 2;
                } else {
                    safe += c;
                }
        }
    }
    return safe;
}

bool xml_keeps(std::string_view text) {
    if (utf8_text(std::string(text)) != text) return false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Tab, LF and CR pass because xml_text writes them as references, which read back
        // unchanged.
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') return false;
        if (is_non_character_at(text, at)) return false;
    }
    return true;
}

}  // namespace pelscan::cli
