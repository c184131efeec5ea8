/*
 * Decodes the leading bytes of a BMP file into a BmpLayout, storing 0 for what cannot be read
 * instead of reporting an error. The two shorter read_bmp_layout overloads forward to the
 * three-argument one, which reads the file header, picks the header kind from the size field and
 * passes the layout through a chain of helpers. Helpers rely on fields that earlier steps stored,
 * so the order of the calls matters. Indexes into `bytes` count from `base`, while positions
 * stored in the layout count from the start of the file.
 */
#include "bitmap/format/bmp_layout.hpp"

#include <algorithm>
#include <limits>

namespace pelscan {

namespace {

// An unsigned little-endian field of up to 4 bytes, or 0 when it is not
// wholly inside `bytes`.
std::uint32_t unsigned_at(std::span<const std::uint8_t> bytes, std::int64_t offset, int size) {
    // A field cut off by the end of `bytes` gives 0 as a whole, not the value of the bytes that
    // are left.
    if (offset < 0 || offset + size > static_cast<std::int64_t>(bytes.size())) return 0;
    std::uint32_t value = 0;
    // Goes from the highest byte down: 28 00 00 00 gives 0x28, or 40.
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[static_cast<std::size_t>(offset + i)];
    }
    return value;
}

// A field of the information header, read only when the header is long enough to hold it.
std::uint32_t header_field(std::span<const std::uint8_t> bytes, std::uint32_t header_size,
                           bmp::FieldSpot spot) {
    // spot.offset counts from the start of the information header. With a 16-byte header, a 4-byte
    // field at offset 16 would end at 20 and gives 0, so the bytes that follow a short header are
    // not mistaken for its fields.
    if (static_cast<std::int64_t>(spot.offset) + spot.size > header_size) return 0;
    return unsigned_at(bytes, bmp::kFileHeaderSize + spot.offset, spot.size);
}

// Keeps the low 16 bits as two's complement: 0xFFFF becomes -1 and 0x0018 stays 24.
std::int64_t signed16(std::uint32_t v) {
    return static_cast<std::int16_t>(v & 0xFFFF);
}
std::int64_t signed32(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}

// Needs kind, header_size, header_end, bit_count and compression to be set. masks_size stays 0
// unless the masks are stored after the header, which is what places the colour table correctly
// later.
void set_masks(BmpLayout& layout, std::span<const std::uint8_t> bytes) {
    using bmp::Compression;
    const bool sixteen_or_32 = layout.bit_count == 16 || layout.bit_count == 32;
    if (!sixteen_or_32 || layout.kind == HeaderKind::core || layout.kind == HeaderKind::unknown) {
        return;
    }
    if (layout.header_size >= bmp::kV3HeaderSize) {
        layout.header_alpha_mask =
            header_field(bytes, layout.header_size, bmp::info_header::bV4AlphaMask);
    }
    // OS/2 2.x headers use code 3 for Huffman 1D, the number BI_BITFIELDS has in Windows headers,
    // so the kind must be checked along with the code.
    const bool bitfields =
        layout.kind != HeaderKind::os2 && (layout.compression_is(Compression::bitfields) ||
                                           layout.compression_is(Compression::alpha_bitfields));
    if (layout.compression_is(Compression::rgb) && !bitfields) {
        layout.mask_source = MaskSource::defaults;
        const MaskSet& masks = layout.bit_count == 16 ? kDefaultMasks16 : kDefaultMasks32;
        layout.red_mask = masks.red;
        layout.green_mask = masks.green;
        layout.blue_mask = masks.blue;
        return;
    }
    if (!bitfields) return;
    const bool with_alpha = layout.compression_is(Compression::alpha_bitfields);
    // Only a 40-byte header passes this test: core, OS/2 and unknown ones are ruled out above, and
    // 40 is the one remaining size below 52.
    if (layout.header_size < bmp::kV2HeaderSize) {
        // Masks follow a 40-byte header.
        layout.mask_source = MaskSource::after_header;
        layout.masks_offset = layout.header_end;
        layout.masks_size = with_alpha ? bmp::kAlphaBitfieldsMasksSize : bmp::kBitfieldsMasksSize;
        // With base 100, masks_offset is 100 + 14 + 40 = 154 and `at` is 54.
        const std::int64_t at = layout.masks_offset - layout.base;  // `bytes` start at base
        layout.red_mask = unsigned_at(bytes, at, 4);
        layout.green_mask = unsigned_at(bytes, at + bmp::kMaskSize, 4);
        layout.blue_mask = unsigned_at(bytes, at + 2 * bmp::kMaskSize, 4);
        if (with_alpha) layout.alpha_mask = unsigned_at(bytes, at + 3 * bmp::kMaskSize, 4);
        return;
    }
    layout.mask_source = MaskSource::in_header;
    layout.red_mask = header_field(bytes, layout.header_size, bmp::info_header::bV4RedMask);
    layout.green_mask = header_field(bytes, layout.header_size, bmp::info_header::bV4GreenMask);
    layout.blue_mask = header_field(bytes, layout.header_size, bmp::info_header::bV4BlueMask);
    // A 52-byte header ends before this field, so header_field gives 0 and the picture has no
    // alpha.
    layout.alpha_mask = header_field(bytes, layout.header_size, bmp::info_header::bV4AlphaMask);
}

// Needs masks_size from set_masks and pixel_offset from set_pixel_geometry.
void set_colour_table(BmpLayout& layout) {
    layout.entry_size =
        layout.kind == HeaderKind::core ? bmp::kCoreColourEntrySize : bmp::kColourEntrySize;
    layout.table_offset = layout.header_end + layout.masks_size;
    if (layout.indexed()) {
        // indexed() limits bit_count to 1 to 8, so the shift gives 2 to 256 entries.
        const std::int64_t full = std::int64_t{1} << layout.bit_count;
        layout.table_entries_declared = layout.clr_used != 0 ? layout.clr_used : full;
    } else {
        layout.table_entries_declared = layout.clr_used;
    }
    std::int64_t end = layout.file_size;
    // Pixels that start where the table does leave it no room.
    if (layout.pixel_offset >= layout.table_offset) end = std::min(end, layout.pixel_offset);
    // Rounds down, so a partly stored entry is not counted. With 4-byte entries, a table at 54 and
    // pixels at 1078, there is room for 1024 / 4 = 256; with pixels at 100, for 46 / 4 = 11. A
    // table that starts past the end of the file gets 0.
    const std::int64_t room =
        std::max<std::int64_t>(0, end - layout.table_offset) / layout.entry_size;
    layout.table_entries = std::min(layout.table_entries_declared, room);
}

void set_pixel_geometry(BmpLayout& layout) {
    // Stored before the early returns, because set_colour_table needs it even when no stride can
    // be worked out. base is not added: bfOffBits counts from the start of the file for an array
    // element too.
    layout.pixel_offset = layout.bf_off_bits;
    // Plain rows hold at most 32 bits a pixel, or 64.
    if (layout.width <= 0 || layout.bit_count <= 0) return;
    if (layout.bit_count > 32 && layout.bit_count != 64) return;
    layout.stride = bmp::row_stride(layout.width, layout.bit_count);  // < 2^39
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Compares by division because the product itself could overflow: a stride near 2^34 times
    // 2^31 rows is about 2^65. The checks above keep a zero width or bit count from making the
    // divisor 0.
    layout.uncompressed_pixel_bytes =
        layout.rows > kMax / layout.stride ? kMax : layout.stride * layout.rows;
}

// The information header's fields, as far as its size says it has them.
void read_header_fields(BmpLayout& layout, std::span<const std::uint8_t> bytes) {
    namespace ih = bmp::info_header;
    namespace ch = bmp::core_header;
    const std::uint32_t size = layout.header_size;
    if (layout.kind == HeaderKind::core) {
        layout.width = signed16(header_field(bytes, size, ch::bcWidth));
        layout.height = signed16(header_field(bytes, size, ch::bcHeight));
        layout.planes =
            static_cast<std::int32_t>(signed16(header_field(bytes, size, ch::bcPlanes)));
        layout.bit_count =
            static_cast<std::int32_t>(signed16(header_field(bytes, size, ch::bcBitCount)));
    } else if (layout.kind != HeaderKind::unknown) {
        layout.width = signed32(header_field(bytes, size, ih::biWidth));
        layout.height = signed32(header_field(bytes, size, ih::biHeight));
        layout.planes =
            static_cast<std::int32_t>(signed16(header_field(bytes, size, ih::biPlanes)));
        layout.bit_count =
            static_cast<std::int32_t>(signed16(header_field(bytes, size, ih::biBitCount)));
        layout.compression = header_field(bytes, size, ih::biCompression);
        layout.size_image = header_field(bytes, size, ih::biSizeImage);
        layout.x_pels_per_meter =
            static_cast<std::int32_t>(header_field(bytes, size, ih::biXPelsPerMeter));
        layout.y_pels_per_meter =
            static_cast<std::int32_t>(header_field(bytes, size, ih::biYPelsPerMeter));
        layout.clr_used = header_field(bytes, size, ih::biClrUsed);
        layout.clr_important = header_field(bytes, size, ih::biClrImportant);
        if (layout.kind == HeaderKind::v4 || layout.kind == HeaderKind::v5) {
            layout.cs_type = header_field(bytes, size, ih::bV4CSType);
        }
        if (layout.kind == HeaderKind::v5) {
            layout.intent = header_field(bytes, size, ih::bV5Intent);
            layout.profile_data = header_field(bytes, size, ih::bV5ProfileData);
            layout.profile_size = header_field(bytes, size, ih::bV5ProfileSize);
        }
    }
}

}  // namespace

BmpLayout read_bmp_layout(std::span<const std::uint8_t> bytes) {
    return read_bmp_layout(bytes, static_cast<std::int64_t>(bytes.size()));
}

BmpLayout read_bmp_layout(std::span<const std::uint8_t> bytes, std::int64_t file_size) {
    return read_bmp_layout(bytes, file_size, 0);
}

BmpLayout read_bmp_layout(std::span<const std::uint8_t> bytes, std::int64_t file_size,
                          std::int64_t base) {
    namespace fh = bmp::file_header;
    namespace ih = bmp::info_header;

    BmpLayout layout;
    layout.file_size = file_size;
    layout.base = base;
    // Bounds the copy below by both the source and the fixed array; a base past the end of the
    // file gives 0, not a negative count.
    layout.head_size =
        std::min<std::int64_t>({std::max<std::int64_t>(0, file_size - base), kLayoutHeadSize,
                                static_cast<std::int64_t>(bytes.size())});
    std::copy_n(bytes.begin(), layout.head_size, layout.head.begin());
    layout.file_header_complete = layout.file_size - base >= bmp::kFileHeaderSize;
    if (bytes.size() >= 2) {
        layout.signature[0] = bytes[0];
        layout.signature[1] = bytes[1];
    }
    layout.bf_size = unsigned_at(bytes, fh::bfSize.offset, fh::bfSize.size);
    layout.bf_off_bits = unsigned_at(bytes, fh::bfOffBits.offset, fh::bfOffBits.size);

    // Read without header_field, which needs this very size to do its check.
    layout.header_size = unsigned_at(bytes, bmp::kFileHeaderSize, ih::biSize.size);
    layout.kind = header_kind_for_size(layout.header_size);
    layout.header_end = base + bmp::kFileHeaderSize + layout.header_size;
    // The size field itself takes 4 bytes, so a header size of 0 to 3 is never complete, even when
    // header_end lies inside the file.
    layout.header_complete = layout.header_size >= 4 && layout.header_end <= layout.file_size;

    read_header_fields(layout, bytes);
    layout.top_down = layout.height < 0;
    // height is 64 bits wide, so the lowest 32-bit value, -2147483648, can be negated without
    // overflow.
    layout.rows = layout.height < 0 ? -layout.height : layout.height;

    // set_colour_table must come last: it starts the table after the masks and ends it at the
    // pixels, which the two calls before it locate.
    set_masks(layout, bytes);
    set_pixel_geometry(layout);
    set_colour_table(layout);
    return layout;
}

}  // namespace pelscan
