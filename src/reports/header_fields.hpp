#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/os2_bitmap_array.hpp"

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
    // In an OS/2 bitmap array, the element (counted from 0 along the chain)
    // whose array header or headers hold the field; -1 in other files.
    std::int64_t element = -1;
};

struct HeaderFieldList {
    HeaderKind kind = HeaderKind::unknown;  // of the first bitmap, in an OS/2 bitmap array
    // OS/2 bitmap arrays: every element in chain order; empty for other files.
    std::vector<ArrayElement> array;
    std::vector<HeaderFieldEntry> fields;  // in file order
};

// Every field the file's headers have, as far as the header size says they
// exist: OS/2 2.x headers under their OS/2 names, the first 40 bytes of the
// Windows headers as bi..., the V2 to V5 parts as bV4... and bV5...; for an
// information header of unknown size only its size field. An OS/2 bitmap
// array lists, element by element, the array header (usType, cbSize,
// offNext, cxDisplay, cyDisplay) and then the element's own headers as
// above; `layout` is then not looked at. Never reads outside `bytes`.
// "bits 5-9 (5 bits)", or a plain count when the bits are not in one run; "no bits" for 0.
std::string mask_meaning(std::uint32_t mask);

HeaderFieldList list_header_fields(std::span<const std::uint8_t> bytes, const BmpLayout& layout);

}  // namespace pelscan
