/*
 * Builds bitmap files byte by byte for the tests, faulty ones included. A BmpFields goes through
 * make_bmp, which lays out headers, masks, colour table, gap and pixels in that order and fills in
 * sizes and offsets the test has not set. The other builders prepare such fields, or patch and
 * join finished files. Nothing is checked for sense, as wrong values are often what a test wants.
 */
#include "support/bmp_writer.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pelscan::testing {

// Stores the low byte first, whatever the machine's own order: -2 becomes FE FF. It overwrites and
// never grows the vector, so offset + 2 must not exceed its size.
void put_i16(Bytes& bytes, std::size_t offset, std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    bytes[offset] = static_cast<std::uint8_t>(u);
    bytes[offset + 1] = static_cast<std::uint8_t>(u >> 8);
}

void put_i32(Bytes& bytes, std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// A spot of 2 bytes is written as 16 bits and any other as 32; higher bits of the value are
// dropped.
void put_field(Bytes& bytes, bmp::FieldSpot spot, std::int64_t value) {
    const auto offset = static_cast<std::size_t>(spot.offset);
    if (spot.size == 2) {
        put_i16(bytes, offset, static_cast<std::int16_t>(value));
    } else {
        put_i32(bytes, offset, static_cast<std::int32_t>(value));
    }
}

// Rounds the bits of a row up to whole 4-byte units. Five pixels of 24 bits are 120 bits: (120 +
// 31) / 32 = 4 units, 16 bytes.
std::int64_t row_stride(std::int64_t width, std::int64_t bits) {
    return (width * bits + 31) / 32 * 4;
}

// The bytes that hold pixels, before padding: 11 pixels of 1 bit need (11 + 7) / 8 = 2.
std::int64_t row_pixel_bytes(std::int64_t width, std::int64_t bits) {
    return (width * bits + 7) / 8;
}

// Takes rows packed without padding, so the input must hold height times row_pixel_bytes bytes.
// The height is a count of rows here; a negative one gives no output.
Bytes pad_rows(const Bytes& rows, std::int64_t width, std::int64_t height, int bits,
               std::uint8_t pad) {
    const std::int64_t row_bytes = row_pixel_bytes(width, bits);
    const std::int64_t stride = row_stride(width, bits);
    Bytes out;
    for (std::int64_t y = 0; y < height; ++y) {
        out.insert(out.end(), rows.begin() + y * row_bytes, rows.begin() + (y + 1) * row_bytes);
        out.insert(out.end(), static_cast<std::size_t>(stride - row_bytes), pad);
    }
    return out;
}

namespace {

// The OS/2 layouts: a 12-byte header with 3-byte colour entries, or an OS/2
// 2.x header of 16 to 39 bytes whose fields stop where the header does.
Bytes make_os2_bmp(const BmpFields& bmp) {
    const bool core = bmp.header_size == 12;
    const auto header = static_cast<std::size_t>(bmp.header_size);
    const std::size_t entry = core ? 3 : 4;
    const std::size_t table_offset = 14 + header;
    const std::size_t pixel_offset = table_offset + bmp.palette.size() * entry + bmp.gap;
    // Everything starts as 0xEE and only the headers are cleared. The palette is written over it
    // later, which leaves 0xEE in the gap alone.
    Bytes bytes(pixel_offset, 0xEE);
    std::fill(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(table_offset), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    bytes.insert(bytes.end(), bmp.pixels.begin(), bmp.pixels.end());
    put_i32(bytes, 2, bmp.file_size.value_or(static_cast<std::int32_t>(bytes.size())));
    put_i32(bytes, 10, bmp.off_bits.value_or(static_cast<std::int32_t>(pixel_offset)));
    put_i32(bytes, 14, bmp.header_size);
    if (core) {
        // The 12-byte header has 16-bit sizes, so a larger width or height loses its upper bits.
        put_i16(bytes, 18, static_cast<std::int16_t>(bmp.width));
        put_i16(bytes, 20, static_cast<std::int16_t>(bmp.height));
        put_i16(bytes, 22, bmp.planes);
        put_i16(bytes, 24, bmp.bits);
    } else {
        // The fields are set in a full 40-byte header and only the part that fits is copied. A
        // 16-byte header takes bytes 4 to 15, which end with the bit count, so a compression given
        // in the fields is not stored.
        Bytes info(40, 0);
        put_i32(info, 4, bmp.width);
        put_i32(info, 8, bmp.height);
        put_i16(info, 12, bmp.planes);
        put_i16(info, 14, bmp.bits);
        put_i32(info, 16, bmp.compression);
        put_i32(info, 32, bmp.clr_used);
        std::copy(info.begin() + 4, info.begin() + static_cast<std::ptrdiff_t>(header),
                  bytes.begin() + 18);
    }
    for (std::size_t i = 0; i < bmp.palette.size(); ++i) {
        for (std::size_t k = 0; k < entry; ++k) {
            bytes[table_offset + entry * i + k] = bmp.palette[i][k];
        }
    }
    return bytes;
}

}  // namespace

Bytes make_bmp(const BmpFields& bmp) {
    if (bmp.os2_layout && bmp.header_size < 40) return make_os2_bmp(bmp);
    // A header size below 40 without the OS/2 layout is stored as given while the fields keep
    // their 40-byte places. This lets a test write a false header size into a file that is
    // otherwise whole.
    const std::size_t info_size =
        bmp.header_size >= 40 ? static_cast<std::size_t>(bmp.header_size) : 40;
    // Headers of 52 bytes or more hold the masks themselves; after a 40-byte header they take
    // extra room. They start at offset 54 in both cases, so the loop below needs no distinction.
    const std::size_t masks_after = bmp.header_size >= 52 ? 0 : 4 * bmp.masks.size();
    const std::size_t table_offset = 14 + info_size + masks_after;
    const std::size_t pixel_offset = table_offset + bmp.palette.size() * 4 + bmp.gap;
    Bytes bytes(pixel_offset, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The pixels go in before the sizes are written, as bfSize is taken from the length of the
    // vector.
    bytes.insert(bytes.end(), bmp.pixels.begin(), bmp.pixels.end());
    put_i32(bytes, 2, bmp.file_size.value_or(static_cast<std::int32_t>(bytes.size())));
    put_i16(bytes, 6, bmp.reserved1);
    put_i16(bytes, 8, bmp.reserved2);
    put_i32(bytes, 10, bmp.off_bits.value_or(static_cast<std::int32_t>(pixel_offset)));
    put_i32(bytes, 14, bmp.header_size);
    put_i32(bytes, 18, bmp.width);
    put_i32(bytes, 22, bmp.height);
    put_i16(bytes, 26, bmp.planes);
    put_i16(bytes, 28, bmp.bits);
    put_i32(bytes, 30, bmp.compression);
    put_i32(bytes, 34, bmp.size_image.value_or(static_cast<std::int32_t>(bmp.pixels.size())));
    put_i32(bytes, 38, bmp.x_pels);
    put_i32(bytes, 42, bmp.y_pels);
    put_i32(bytes, 46, bmp.clr_used);
    put_i32(bytes, 50, bmp.clr_important);
    for (std::size_t i = 0; i < bmp.masks.size(); ++i) {
        put_i32(bytes, 54 + 4 * i, static_cast<std::int32_t>(bmp.masks[i]));
    }
    for (std::size_t i = 0; i < bmp.palette.size(); ++i) {
        for (std::size_t k = 0; k < 4; ++k) bytes[table_offset + 4 * i + k] = bmp.palette[i][k];
    }
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(table_offset + bmp.palette.size() * 4),
                bmp.gap, std::uint8_t{0xEE});
    return bytes;
}

// Blue alone tells the entries apart up to 256 of them; entry 10 is stored as 10 245 5 0.
std::vector<ColourEntry> sample_palette(int entries) {
    std::vector<ColourEntry> table;
    for (int i = 0; i < entries; ++i) {
        table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i / 2), 0});
    }
    return table;
}

Bytes make_8bit_bmp(std::int32_t width, std::int32_t height, const Bytes& indices,
                    std::uint8_t pad) {
    BmpFields bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.palette = sample_palette(256);
    // A top-down picture has a negative height but just as many rows. It is widened first, because
    // the lowest 32-bit value has no positive counterpart in 32 bits.
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    bmp.pixels = pad_rows(indices, width, rows, 8, pad);
    return make_bmp(bmp);
}

void write_bytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened also leaves the stream failed, so this one check covers both
    // steps.
    if (!out) throw std::runtime_error("cannot write test file " + path);
}

Bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read test file " + path);
    // Stream buffer iterators take every byte as it is; plain stream iterators would skip
    // whitespace.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes huffman_bmp(std::int32_t width, std::int32_t height, const std::string& bits) {
    BmpFields bmp;
    bmp.header_size = 64;
    bmp.bits = 1;
    bmp.compression = 3;
    bmp.width = width;
    bmp.height = height;
    bmp.palette = sample_palette(2);
    // The code string is rounded up to whole bytes and packed from the highest bit down: "101"
    // becomes 0xA0. Any character but 1 counts as a zero bit, so a space would shift the codes
    // after it.
    bmp.pixels.assign((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (bits[i] == '1') bmp.pixels[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    }
    return make_bmp(bmp);
}

Bytes rle24_bmp(std::int32_t width, std::int32_t height, const Bytes& codes) {
    BmpFields bmp;
    bmp.header_size = 64;
    bmp.bits = 24;
    bmp.compression = 4;
    bmp.width = width;
    bmp.height = height;
    bmp.pixels = codes;
    return make_bmp(bmp);
}

Bytes rgba64_row_bmp(const std::vector<Bgra64>& pixels, std::int32_t header_size) {
    BmpFields bmp;
    bmp.header_size = header_size;
    bmp.bits = 64;
    bmp.width = static_cast<std::int32_t>(pixels.size());
    bmp.height = 1;
    for (const Bgra64& pixel : pixels) {
        for (const std::int16_t channel : pixel) {
            // The channels are signed 16-bit values, stored low byte first through their unsigned
            // form.
            const auto u = static_cast<std::uint16_t>(channel);
            bmp.pixels.push_back(static_cast<std::uint8_t>(u));
            bmp.pixels.push_back(static_cast<std::uint8_t>(u >> 8));
        }
    }
    Bytes bytes = make_bmp(bmp);
    // sRGB and perceptual, so that the colour space gives no finding.
    if (header_size >= 108) put_i32(bytes, 14 + 56, 0x73524742);
    // Offset 122 belongs to the header only if it has 124 bytes; after a 108-byte header it is the
    // first byte that follows.
    if (header_size >= 124) put_i32(bytes, 14 + 108, 4);
    return bytes;
}

// Gives the place of the element's own 14-byte header; its bitmap starts 14 bytes later. With
// files of 100 and 80 bytes, element 1 is at 114 and its bitmap at 128.
std::size_t array_element_offset(const std::vector<Bytes>& files, std::size_t i) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < i; ++k) at += 14 + files[k].size();
    return at;
}

Bytes bitmap_array(const std::vector<Bytes>& files) {
    Bytes out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::size_t at = out.size();
        const bool last = i + 1 == files.size();
        Bytes header = {'B', 'A', 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Offset 6 points to the next element, counted from the start of the whole file. The last
        // element keeps 0, which ends the chain.
        if (!last) put_i32(header, 6, static_cast<std::int32_t>(at + 14 + files[i].size()));
        out.insert(out.end(), header.begin(), header.end());
        Bytes file = files[i];
        const std::int32_t off_bits = static_cast<std::int32_t>(
            file[10] | (file[11] << 8) | (file[12] << 16) | (file[13] << 24));
        // Pixel offsets in an array also count from the start of the whole file, so the bitmap's
        // own offset is moved by where it lands: 54 in a bitmap placed at 128 becomes 182. Only
        // the copy is changed, and the bitmap needs at least its 14-byte file header.
        put_i32(file, 10, off_bits + static_cast<std::int32_t>(at + 14));
        out.insert(out.end(), file.begin(), file.end());
    }
    return out;
}

}  // namespace pelscan::testing
