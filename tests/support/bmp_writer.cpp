#include "support/bmp_writer.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pelscan::testing {

void put_i16(Bytes& bytes, std::size_t offset, std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    bytes[offset] = static_cast<std::uint8_t>(u);
    bytes[offset + 1] = static_cast<std::uint8_t>(u >> 8);
}

void put_i32(Bytes& bytes, std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

void put_field(Bytes& bytes, bmp::FieldSpot spot, std::int64_t value) {
    const auto offset = static_cast<std::size_t>(spot.offset);
    if (spot.size == 2) {
        put_i16(bytes, offset, static_cast<std::int16_t>(value));
    } else {
        put_i32(bytes, offset, static_cast<std::int32_t>(value));
    }
}

Bytes pad_rows(const Bytes& rows, std::int64_t width, std::int64_t height, int bits,
               std::uint8_t pad) {
    const std::int64_t row_bytes = bmp::row_pixel_bytes(width, bits);
    const std::int64_t stride = bmp::row_stride(width, bits);
    Bytes out;
    for (std::int64_t y = 0; y < height; ++y) {
        out.insert(out.end(), rows.begin() + y * row_bytes, rows.begin() + (y + 1) * row_bytes);
        out.insert(out.end(), static_cast<std::size_t>(stride - row_bytes), pad);
    }
    return out;
}

Bytes make_bmp(const BmpFields& fields) {
    namespace fh = bmp::file_header;
    namespace ih = bmp::info_header;
    using bmp::in_file;
    const std::size_t info_size =
        static_cast<std::size_t>(std::max<std::int64_t>(fields.header_size, bmp::kInfoHeaderSize));
    const std::size_t table_offset = bmp::kFileHeaderSize + info_size;
    const std::size_t entry_size = bmp::kColourEntrySize;
    const std::size_t pixel_offset = table_offset + fields.palette.size() * entry_size + fields.gap;
    Bytes bytes(pixel_offset, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    bytes.insert(bytes.end(), fields.pixels.begin(), fields.pixels.end());
    put_field(bytes, fh::bfSize,
              fields.file_size.value_or(static_cast<std::int32_t>(bytes.size())));
    put_field(bytes, fh::bfReserved1, fields.reserved1);
    put_field(bytes, fh::bfReserved2, fields.reserved2);
    put_field(bytes, fh::bfOffBits,
              fields.off_bits.value_or(static_cast<std::int32_t>(pixel_offset)));
    put_field(bytes, in_file(ih::biSize), fields.header_size);
    put_field(bytes, in_file(ih::biWidth), fields.width);
    put_field(bytes, in_file(ih::biHeight), fields.height);
    put_field(bytes, in_file(ih::biPlanes), fields.planes);
    put_field(bytes, in_file(ih::biBitCount), fields.bits);
    put_field(bytes, in_file(ih::biCompression), fields.compression);
    put_field(bytes, in_file(ih::biSizeImage),
              fields.size_image.value_or(static_cast<std::int32_t>(fields.pixels.size())));
    put_field(bytes, in_file(ih::biXPelsPerMeter), fields.x_pels);
    put_field(bytes, in_file(ih::biYPelsPerMeter), fields.y_pels);
    put_field(bytes, in_file(ih::biClrUsed), fields.clr_used);
    put_field(bytes, in_file(ih::biClrImportant), fields.clr_important);
    for (std::size_t i = 0; i < fields.palette.size(); ++i) {
        std::copy(fields.palette[i].begin(), fields.palette[i].end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(table_offset + entry_size * i));
    }
    std::fill_n(bytes.begin() +
                    static_cast<std::ptrdiff_t>(table_offset + fields.palette.size() * entry_size),
                fields.gap, std::uint8_t{0xEE});
    return bytes;
}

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
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    bmp.pixels = pad_rows(indices, width, rows, 8, pad);
    return make_bmp(bmp);
}

void write_bytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write test file " + path);
}

Bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read test file " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace pelscan::testing
