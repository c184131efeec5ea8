/*
 * Builds the texts that need joining by appending pieces to a new string; no state is kept between
 * calls.
 */
#include "texts/messages.hpp"

#include "bitmap/text/text_format.hpp"
#include "texts/version.hpp"

namespace pelscan::messages {

std::string help_text(std::string_view working_dir) {
    std::string text = "変換画像は、";
    text += working_dir;
    text += "にPELSCAN.BMPの名前で保存されます｡";
    return text;
}

std::string about_text() {
    std::string text = "pelscan Ver." + std::string(kVersionText);
    text += kCrLf;
    text += kCrLf;
    text += "  ";
    text += kMakerNotice;
    text += kCrLf;
    return text;
}

// The conversions to std::string are needed, since a string_view cannot be added to a literal with
// +.
std::string version_text() {
    return std::string(kProgramTitle) + " " + std::string(kVersionText);
}

std::string file_message(std::string_view message, std::string_view path) {
    std::string text(message);
    text += kCrLf;
    text += path;
    return text;
}

}  // namespace pelscan::messages
