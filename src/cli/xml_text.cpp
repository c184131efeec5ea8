#include "cli/xml_text.hpp"

#include "cli/json_line.hpp"

namespace pelscan::cli {

std::string xml_text(std::string_view text) {
    // XML holds only characters: a name's bytes that are not UTF-8 show as U+FFFD.
    const std::string characters = utf8_text(std::string(text));
    std::string safe;
    safe.reserve(characters.size());
    for (const char c : characters) {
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
                if (static_cast<unsigned char>(c) < 0x20) {
                    safe += "\xEF\xBF\xBD";
                } else {
                    safe += c;
                }
        }
    }
    return safe;
}

}  // namespace pelscan::cli
