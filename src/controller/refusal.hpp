#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "bitmap/files/file_error.hpp"
#include "texts/messages.hpp"

namespace pelscan {

// Every way a command can refuse. A refused command has written nothing.
enum class Refusal {
    no_file,            // nothing opened, or nothing previewed
    not_256_colours,    // frequency and rotation need an 8-bit picture
    cannot_grey,        // no table and no plain 24- or 32-bit pixels to turn grey
    pixels_unreadable,  // the 8-bit pixels are not rows inside the file
    nothing_saved,      // Save As with nothing to save or no name given
    cannot_read,        // a file error while reading; the message names the file
    cannot_write,       // a file error while writing; the message names the file
    out_of_memory,
    no_palette,    // the palette export of a picture without a colour table
    file_changed,  // the opened file is no longer as Open read it; the message names the file
};

// How a refusal reaches the user: a beep, then a message box with this text
// (none when empty) and a critical or an information icon.
struct RefusalForm {
    Refusal refusal;
    std::string_view text;
    bool critical;
    bool beeps;
};

inline constexpr std::array<RefusalForm, 10> kRefusals{{
    {Refusal::no_file, messages::kNoFile, true, false},
    {Refusal::not_256_colours, messages::kNot256Colours, false, true},
    {Refusal::cannot_grey, messages::kCannotGrey, false, true},
    {Refusal::pixels_unreadable, messages::kCannotReadPixels, true, false},
    {Refusal::nothing_saved, {}, false, true},
    {Refusal::cannot_read, messages::kCannotRead, true, false},
    {Refusal::cannot_write, messages::kCannotWrite, true, false},
    {Refusal::out_of_memory, messages::kOutOfMemory, true, false},
    {Refusal::no_palette, messages::kNoColourTable, false, true},
    {Refusal::file_changed, messages::kFileChanged, true, false},
}};

constexpr bool refusals_in_enum_order() {
    for (std::size_t i = 0; i < kRefusals.size(); ++i) {
        if (kRefusals[i].refusal != static_cast<Refusal>(i)) return false;
    }
    return true;
}
static_assert(refusals_in_enum_order(), "kRefusals holds every refusal in the enum's order");

constexpr const RefusalForm& refusal_form(Refusal refusal) {
    return kRefusals[static_cast<std::size_t>(refusal)];
}

// The refusals that name a file: their message is the text, CR LF, the path.
inline bool names_a_file(Refusal refusal) {
    return refusal == Refusal::cannot_read || refusal == Refusal::cannot_write ||
           refusal == Refusal::file_changed;
}

// The message box text of a refusal; `path` is for those that name a file.
std::string refusal_message(Refusal refusal, std::string_view path = {});

// cannot_read or cannot_write, as the error's kind says.
Refusal file_error_refusal(const FileError& error);

// "ファイルを読み込めません。" or "ファイルに書き込めません。", CR LF, the file's path.
std::string file_error_message(const FileError& error);

}  // namespace pelscan
