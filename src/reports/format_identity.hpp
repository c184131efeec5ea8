#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pelscan {

// Which version of the format a file is, in the terms archives record it by:
// the version's usual name, its PRONOM identifier and the media type. Empty
// texts where the file tells nothing (no signature, a header of no known size).
struct FormatIdentity {
    std::string name;     // "Windows Bitmap", "OS/2 Bitmap", "OS/2 Bitmap Array"
    std::string version;  // "Windows 3.x", "OS/2 2.x", ...
    // The PRONOM identifier, or empty where the registry has no record of the form.
    std::string puid;
    std::string mime;
    std::string header;  // the information header's name, as fields names it

    bool known() const { return !name.empty(); }
};

// The identity of the file whose first bytes (the headers at least, or all of
// it) are `head`: by its signature and the size and compression of its
// information header; an OS/2 bitmap array by its first bitmap.
FormatIdentity identify_format(std::span<const std::uint8_t> head, std::int64_t file_size);

}  // namespace pelscan
