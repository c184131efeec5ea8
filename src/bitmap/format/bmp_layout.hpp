#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "bitmap/format/bmp_format.hpp"
#include "bitmap/format/bmp_rules.hpp"

namespace pelscan {

// Where the bit masks of a 16- or 32-bit picture come from.
enum class MaskSource {
    none,          // not a 16- or 32-bit picture, or one whose compression has no masks
    defaults,      // uncompressed: 5-5-5 for 16 bits, 8-8-8 for 32 bits
    after_header,  // stored after a 40-byte header (BITFIELDS, ALPHABITFIELDS)
    in_header,     // the V2 and longer headers' own mask fields
};

// Every byte read_bmp_layout looks at lies in a file's first this many bytes:
// the file header, the longest known information header, and masks after it.
inline constexpr std::int64_t kLayoutHeadSize = bmp::kFileHeaderSize + bmp::kV5HeaderSize + 16;

// What the headers of a BMP file say, read without judging it. Every number
// that comes from the file is kept as the bytes give it (unsigned where the
// format means unsigned); every position is a 64-bit offset from the start of
// the file that may lie past its end, which users check against file_size.
// Fields the file or its header size does not reach are 0.
struct BmpLayout {
    std::int64_t file_size = 0;
    // Where the file header lies: 0, or inside an OS/2 bitmap array the
    // offset of the element's own file header. Every position below is still
    // counted from the start of the file.
    std::int64_t base = 0;
    // The first bytes from `base` as read, for the readings that go by the bytes
    // themselves (read_bitmap_header, the field listing).
    std::array<std::uint8_t, kLayoutHeadSize> head{};
    std::int64_t head_size = 0;  // min(file_size, kLayoutHeadSize, bytes given)

    std::span<const std::uint8_t> head_bytes() const {
        return {head.data(), static_cast<std::size_t>(head_size)};
    }

    // File header.
    bool file_header_complete = false;  // all 14 bytes are in the file
    std::uint8_t signature[2] = {0, 0};
    std::uint32_t bf_size = 0;
    std::uint32_t bf_off_bits = 0;

    // Information header.
    std::uint32_t header_size = 0;  // biSize / bcSize; 0 when the file has none
    HeaderKind kind = HeaderKind::unknown;
    bool header_complete = false;  // header_size bytes from offset 14 are in the file
    std::int64_t header_end = 0;   // 14 + header_size

    std::int64_t width = 0;   // biWidth, signed
    std::int64_t height = 0;  // biHeight, signed; negative for top-down rows
    std::int64_t rows = 0;    // |height|
    bool top_down = false;
    std::int32_t planes = 0;
    std::int32_t bit_count = 0;
    std::uint32_t compression = 0;  // the raw code; see is_os2_huffman() and is_os2_rle24()
    std::uint32_t size_image = 0;
    std::int32_t x_pels_per_meter = 0;
    std::int32_t y_pels_per_meter = 0;
    std::uint32_t clr_used = 0;
    std::uint32_t clr_important = 0;

    // Bit masks in effect for 16- and 32-bit pictures.
    MaskSource mask_source = MaskSource::none;
    std::uint32_t red_mask = 0;
    std::uint32_t green_mask = 0;
    std::uint32_t blue_mask = 0;
    std::uint32_t alpha_mask = 0;   // 0: no alpha
    std::int64_t masks_offset = 0;  // masks stored after a 40-byte header
    std::int64_t masks_size = 0;    // 12 or 16 bytes there, else 0
    // A V4 or V5 header's alpha mask as stored, whatever the compression
    // (BI_RGB leaves alpha_mask 0 but may still name one here).
    std::uint32_t header_alpha_mask = 0;

    // V4 and V5 fields.
    std::uint32_t cs_type = 0;
    std::uint32_t intent = 0;
    std::uint32_t profile_data = 0;  // from the start of the information header
    std::uint32_t profile_size = 0;

    // Colour table: right after the header and any stored masks.
    std::int64_t table_offset = 0;
    std::int64_t entry_size = 0;  // 4, or 3 for the 12-byte header
    // Entries the header announces: biClrUsed, or 2^bits for 1 to 8 bits when
    // that is 0 (or the header has no such field). 0 for direct colour without
    // biClrUsed. May be far more than the file holds.
    std::int64_t table_entries_declared = 0;
    // Of those, the entries that lie wholly inside the file and, when the pixels
    // start at or after the table's start, before the pixels.
    std::int64_t table_entries = 0;

    // Pixels.
    std::int64_t pixel_offset = 0;  // bfOffBits
    std::int64_t stride = 0;        // bytes per stored row of uncompressed pixels
    // stride x rows for uncompressed pictures, saturated at INT64_MAX.
    std::int64_t uncompressed_pixel_bytes = 0;

    bool compression_is(bmp::Compression c) const {
        return compression == static_cast<std::uint32_t>(c);
    }
    bool is_os2_huffman() const {
        return kind == HeaderKind::os2 && compression == bmp::kOs2Huffman1D;
    }
    bool is_os2_rle24() const { return kind == HeaderKind::os2 && compression == bmp::kOs2Rle24; }
    bool indexed() const { return bit_count >= 1 && bit_count <= 8; }
    // Bytes of the colour table as far as it lies in the file.
    std::int64_t table_end() const { return table_offset + table_entries * entry_size; }
};

// Reads the file header and whichever information header `bytes` begin with.
// Never reads outside `bytes`; never fails: what is missing stays 0.
BmpLayout read_bmp_layout(std::span<const std::uint8_t> bytes);

// The same from the first bytes of a file of `file_size` bytes: `bytes` holds
// at least its first kLayoutHeadSize bytes, or all of it.
BmpLayout read_bmp_layout(std::span<const std::uint8_t> bytes, std::int64_t file_size);

// The same for headers that start at `base` (an element of an OS/2 bitmap
// array): `bytes` holds the bytes from `base` on.
BmpLayout read_bmp_layout(std::span<const std::uint8_t> bytes, std::int64_t file_size,
                          std::int64_t base);

}  // namespace pelscan
