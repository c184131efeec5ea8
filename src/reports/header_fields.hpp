#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "bitmap/bmp_layout.hpp"

namespace pelscan {

// One field of the file header, the information header, or the bit masks
// stored after a 40-byte header.
struct HeaderFieldEntry {
    std::string name;         // the format's own name: bfSize, bcWidth, cx, biWidth, bV4CSType, ...
    std::int64_t offset = 0;  // from the start of the file
    int size = 0;             // bytes
    bool missing = false;     // the header has this field, but the file ends before its last byte
    std::string raw;          // the bytes in file order as hex ("42 4D"); empty when missing
    // A number (signed or unsigned as the format means it), bfType as text,
    // nothing when missing.
    std::variant<std::monostate, std::int64_t, std::string> value;
    std::optional<std::string> meaning;  // compression name, resolution in dpi, ...
};

struct HeaderFieldList {
    HeaderKind kind = HeaderKind::unknown;
    std::vector<HeaderFieldEntry> fields;  // in file order
};

// Every field the file's headers have, as far as the header size says they
// exist: OS/2 2.x headers under their OS/2 names, the first 40 bytes of the
// Windows headers as bi..., the V2 to V5 parts as bV4... and bV5...; for an
// information header of unknown size only its size field. Never reads outside `bytes`.
HeaderFieldList list_header_fields(std::span<const std::uint8_t> bytes, const BmpLayout& layout);

}  // namespace pelscan
