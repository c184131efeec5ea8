/*
 * Builds the texts that have a varying or composed part from the constants of the header, breaking
 * lines with kCrLf.
 */
#include "controller/messages.hpp"

#include "bitmap/text_format.hpp"

namespace pelscan::messages {

std::string help_text(std::string_view working_dir) {
    // The file name is a literal inside this sentence, so renaming the working copy means editing
    // it here as well.
    std::string text = "変換画像は、";
    text += working_dir;
    text += "にPELSCAN.BMPの名前で保存されます｡";
    return text;
}

namespace {
// About and version_text both take their number from here, so they cannot disagree.
std::string version_numbers() {
    return decimal_text(kVersionMajor) + "." + decimal_text(kVersionMinor) + "." +
           decimal_text(kVersionRevision);
}
}  // namespace

std::string about_text() {
    std::string text = "pelscan Ver." + version_numbers();
    text += kCrLf;
    text += kCrLf;
    text += "  ";
    text += kMakerNotice;
    text += kCrLf;
    return text;
}

std::string version_text() { return std::string(kProgramTitle) + " " + version_numbers(); }

std::string file_message(std::string_view message, std::string_view path) {
    std::string text(message);
    text += kCrLf;
    text += path;
    return text;
}

}  // namespace pelscan::messages
