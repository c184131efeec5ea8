#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "bitmap/files/byte_source.hpp"

namespace pelscan {

// An OS/2 bitmap array: a file that starts with "BA" holds a chain of 14-byte
// array headers (usType "BA", cbSize, offNext, cxDisplay, cyDisplay), each
// followed by a bitmap ("BM" and its headers) or an icon or pointer ("IC",
// "PT", "CI", "CP"). offNext and every bitmap's bfOffBits count from the
// start of the file.

inline constexpr std::int64_t kArrayHeaderSize = 14;
// A chain may hold at most this many elements; a longer one is taken for a lie.
inline constexpr std::int64_t kMaxArrayElements = 1024;

namespace array_header {
inline constexpr int usType = 0;      // 2 bytes, "BA"
inline constexpr int cbSize = 2;      // 4 bytes
inline constexpr int offNext = 6;     // 4 bytes, 0 for the last element
inline constexpr int cxDisplay = 10;  // 2 bytes
inline constexpr int cyDisplay = 12;  // 2 bytes
}  // namespace array_header

enum class ArrayElementKind { bitmap, icon, pointer, colour_icon, colour_pointer, unknown };

// "bitmap", "icon", ... as the reports name them.
std::string_view array_element_kind_name(ArrayElementKind kind);

struct ArrayElement {
    std::int64_t offset = 0;  // of its array header
    std::uint32_t size = 0;   // cbSize
    std::uint32_t next = 0;   // offNext
    std::uint16_t display_width = 0;
    std::uint16_t display_height = 0;
    std::int64_t image_offset = 0;  // the element's own file header: offset + 14
    ArrayElementKind kind = ArrayElementKind::unknown;
};

// How the chain ends.
enum class ArrayChainEnd {
    last,             // an element whose offNext is 0
    next_outside,     // an offNext whose array header does not lie wholly in the file
    loop,             // an offNext back to an element already in the chain
    too_many,         // more than kMaxArrayElements elements
    not_array_header  // an offNext to bytes that do not start with "BA"
};

struct Os2BitmapArray {
    std::vector<ArrayElement> elements;  // in chain order, each inside the file
    ArrayChainEnd end = ArrayChainEnd::last;
    std::int64_t fault_offset = -1;  // the offNext field that ends the chain early

    // Index of the first element that is a bitmap, or -1.
    std::int64_t first_bitmap() const;
};

// Whether the bytes (the file's first ones) start an OS/2 bitmap array.
bool starts_os2_bitmap_array(std::span<const std::uint8_t> head);

// Follows the chain from the start of the file. Never reads outside the
// file; an element is kept only when its array header and its type lie in it.
Os2BitmapArray read_os2_bitmap_array(ByteSource& source);
Os2BitmapArray read_os2_bitmap_array(std::span<const std::uint8_t> bytes);

// Where the picture a reader shows lies: the file header of element
// `element` (kFirstBitmap: the first bitmap) of a bitmap array, 0 for any
// other file; -1 when the array has no such element.
inline constexpr std::int64_t kFirstBitmap = -1;
std::int64_t picture_base(std::span<const std::uint8_t> bytes, std::int64_t element = kFirstBitmap);

}  // namespace pelscan
