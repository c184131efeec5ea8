/*
 * Walks the linked array headers of an OS/2 bitmap array and finds where a chosen element's
 * picture starts. read_os2_bitmap_array follows offNext from offset 0, checking each header before
 * element_at reads it, and records how the chain ended. picture_base runs that walk and turns an
 * element index into a file offset. Elements read before a fault stay in the result, so a broken
 * chain can still yield a picture.
 */
#include "bitmap/format/os2_bitmap_array.hpp"

#include <unordered_set>

namespace pelscan {

namespace {

// Goes from the highest byte down, shifting as it goes: 36 01 gives 0x0136, or 310. The field must
// lie within the bytes, as nothing here checks it.
std::uint32_t little(std::span<const std::uint8_t> bytes, int at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[static_cast<std::size_t>(at) + static_cast<std::size_t>(i)];
    return value;
}

// Both letters must match in order, since "IC" and "CI" are different types.
ArrayElementKind kind_of(std::uint8_t a, std::uint8_t b) {
    struct Type {
        char first, second;
        ArrayElementKind kind;
    };
    static constexpr Type kTypes[] = {
        {'B', 'M', ArrayElementKind::bitmap},         {'I', 'C', ArrayElementKind::icon},
        {'P', 'T', ArrayElementKind::pointer},        {'C', 'I', ArrayElementKind::colour_icon},
        {'C', 'P', ArrayElementKind::colour_pointer},
    };
    for (const Type& type : kTypes) {
        if (a == static_cast<std::uint8_t>(type.first) &&
            b == static_cast<std::uint8_t>(type.second)) {
            return type.kind;
        }
    }
    return ArrayElementKind::unknown;
}

// Reads the array header at `offset` (inside the file with its 14 bytes) and
// the type that follows it, when that is in the file too.
ArrayElement element_at(ByteSource& source, std::int64_t offset) {
    const std::span<const std::uint8_t> bytes = source.read(offset, kArrayHeaderSize + 2);
    ArrayElement element;
    element.offset = offset;
    element.size = little(bytes, array_header::cbSize, 4);
    element.next = little(bytes, array_header::offNext, 4);
    element.display_width = static_cast<std::uint16_t>(little(bytes, array_header::cxDisplay, 2));
    element.display_height = static_cast<std::uint16_t>(little(bytes, array_header::cyDisplay, 2));
    element.image_offset = offset + kArrayHeaderSize;
    // If the read gives fewer than 16 bytes, the type is not available and kind stays unknown.
    if (bytes.size() >= static_cast<std::size_t>(kArrayHeaderSize + 2)) {
        element.kind = kind_of(bytes[kArrayHeaderSize], bytes[kArrayHeaderSize + 1]);
    }
    return element;
}

}  // namespace

std::string_view array_element_kind_name(ArrayElementKind kind) {
    switch (kind) {
        case ArrayElementKind::bitmap:
            return "bitmap";
        case ArrayElementKind::icon:
            return "icon";
        case ArrayElementKind::pointer:
            return "pointer";
        case ArrayElementKind::colour_icon:
            return "colour icon";
        case ArrayElementKind::colour_pointer:
            return "colour pointer";
        case ArrayElementKind::unknown:
            break;
    }
    return "unknown";
}

std::int64_t Os2BitmapArray::first_bitmap() const {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].kind == ArrayElementKind::bitmap) return static_cast<std::int64_t>(i);
    }
    return -1;
}

bool starts_os2_bitmap_array(std::span<const std::uint8_t> head) {
    return head.size() >= 2 && head[0] == 'B' && head[1] == 'A';
}

// The walk ends for any input: an offset already visited stops it, and so does the element limit.
// An element at 0 whose offNext is 500 in a 400-byte file gives one element, next_outside and a
// fault_offset of 6, the place of that offNext field.
Os2BitmapArray read_os2_bitmap_array(ByteSource& source) {
    Os2BitmapArray array;
    const std::int64_t size = source.size();
    std::int64_t offset = 0;
    // Stays -1 while the first header is checked, because no field led to it; a fault there
    // therefore leaves fault_offset at -1.
    std::int64_t from = -1;  // the offNext field that led here
    std::unordered_set<std::int64_t> seen;
    while (true) {
        if (offset + kArrayHeaderSize > size) {
            array.end = ArrayChainEnd::next_outside;
            break;
        }
        const std::span<const std::uint8_t> type = source.read(offset, 2);
        if (!starts_os2_bitmap_array(type)) {
            array.end = ArrayChainEnd::not_array_header;
            break;
        }
        // Tested only once another valid header has been found, so a chain of exactly 1024
        // elements still ends as last.
        if (static_cast<std::int64_t>(array.elements.size()) == kMaxArrayElements) {
            array.end = ArrayChainEnd::too_many;
            break;
        }
        array.elements.push_back(element_at(source, offset));
        seen.insert(offset);
        const std::int64_t next = array.elements.back().next;  // below 2^32
        // Must come before the loop test: offset 0 is in seen from the first element on, so a
        // normal end would otherwise be reported as a loop. The default value of end is already
        // last.
        if (next == 0) return array;
        // Updated before the loop test so that fault_offset names the field that points back, not
        // the one before it.
        from = offset + array_header::offNext;
        if (seen.count(next) != 0) {
            array.end = ArrayChainEnd::loop;
            break;
        }
        offset = next;
    }
    array.fault_offset = from;
    return array;
}

Os2BitmapArray read_os2_bitmap_array(std::span<const std::uint8_t> bytes) {
    SpanSource source(bytes);
    return read_os2_bitmap_array(source);
}

// For a file that is no array, element is ignored. first_bitmap also answers -1 when it finds
// nothing, so the range check below covers both that case and an index past the end.
std::int64_t picture_base(std::span<const std::uint8_t> bytes, std::int64_t element) {
    if (!starts_os2_bitmap_array(bytes)) return 0;
    const Os2BitmapArray array = read_os2_bitmap_array(bytes);
    const std::int64_t chosen = element == kFirstBitmap ? array.first_bitmap() : element;
    if (chosen < 0 || chosen >= static_cast<std::int64_t>(array.elements.size())) return -1;
    return array.elements[static_cast<std::size_t>(chosen)].image_offset;
}

}  // namespace pelscan
