/*
 * Builds the sample BMP files that the check report's tests start from, and turns a report's
 * findings into one comparable string. Builders returning BmpFields leave the test free to change
 * a field before make_bmp; those returning Bytes have already called it, so later changes must
 * patch offsets. clean_8bit is the base for the RLE8 picture and the larger headers.
 */
#include "support/report_fixtures.hpp"

namespace pelscan::testing {

std::string findings_text(const CheckReport& report) {
    std::string text;
    for (const Finding& f : report.findings) {
        text += std::string(f.kind().name) + "@" + std::to_string(f.offset) + " ";
    }
    return text;
}

void put_u32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    put_i32(bytes, offset, static_cast<std::int32_t>(value));
}

BmpFields clean_8bit() {
    BmpFields bmp;
    bmp.width = 4;
    bmp.height = 2;
    bmp.bits = 8;
    bmp.clr_used = 4;
    bmp.palette = sample_palette(4);
    bmp.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    return bmp;
}

BmpFields four_bit_picture() {
    BmpFields bmp;
    bmp.bits = 4;
    bmp.width = 4;
    bmp.height = 2;
    bmp.palette = sample_palette(16);
    bmp.pixels = pad_rows(Bytes{0x01, 0x23, 0x45, 0x67}, 4, 2, 4);
    return bmp;
}

BmpFields bitfields_16bit(std::initializer_list<std::uint32_t> masks) {
    BmpFields bmp;
    bmp.width = 2;
    bmp.height = 2;
    bmp.bits = 16;
    bmp.compression = masks.size() == 4 ? 6 : 3;
    bmp.masks = masks;
    // Two 16-bit pixels fill 4 bytes, so rows need no padding and two of them take 8.
    bmp.pixels = Bytes(8, 0);
    return bmp;
}

BmpFields rle8_picture() {
    BmpFields bmp = clean_8bit();
    bmp.compression = 1;
    // Bottom row 3 2 1 0 as a literal run, top row as two runs, then the end.
    bmp.pixels = {0, 4, 3, 2, 1, 0, 0, 0, 2, 0, 2, 3, 0, 1};
    return bmp;
}

BmpFields rle8_to_the_stride() {
    constexpr int kWidth = 45;
    constexpr int kHeight = 29;
    constexpr int kStride = 48;
    BmpFields bmp;
    bmp.width = kWidth;
    bmp.height = kHeight;
    bmp.bits = 8;
    bmp.compression = 1;
    bmp.clr_used = 4;
    bmp.palette = sample_palette(4);
    for (int y = 0; y < kHeight; ++y) {
        Bytes row(kStride, 0);
        for (int x = 0; x < kWidth; ++x) row[x] = static_cast<std::uint8_t>((x / 8 + y) % 4);
        for (int x = 0; x < kStride;) {
            // Takes the longest run from x; the 255 limit keeps the count in one byte. Row 0 gives
            // five runs of 8, then 5 and 3. In row 3 the last colour is 0, so it joins the padding
            // in one run of 8 across the picture's edge.
            int n = 1;
            while (x + n < kStride && n < 255 && row[x + n] == row[x]) ++n;
            bmp.pixels.insert(bmp.pixels.end(), {static_cast<std::uint8_t>(n), row[x]});
            x += n;
        }
        bmp.pixels.insert(bmp.pixels.end(), {0, 0});
    }
    bmp.pixels.insert(bmp.pixels.end(), {0, 1});
    return bmp;
}

BmpFields bgra_32bit() {
    BmpFields bmp;
    bmp.width = 2;
    bmp.height = 2;
    bmp.bits = 32;
    bmp.pixels = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255};
    return bmp;
}

Bytes with_header_size(std::int32_t header_size) {
    BmpFields bmp = clean_8bit();
    bmp.header_size = header_size;
    Bytes bytes = make_bmp(bmp);
    // Offsets count from the information header, 14 bytes into the file. The size tests keep both
    // writes inside the header, clear of the colour table.
    if (header_size >= 108) put_u32(bytes, 14 + 56, 0x73524742);  // bV4CSType: 'sRGB'
    if (header_size >= 124) put_u32(bytes, 14 + 108, 4);          // bV5Intent: perceptual
    return bytes;
}

Bytes os2_layout_picture(std::int32_t header_size) {
    BmpFields bmp;
    bmp.header_size = header_size;
    bmp.os2_layout = true;
    bmp.width = 4;
    bmp.height = 2;
    bmp.bits = 1;
    bmp.palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    // Each row uses the top four bits of its first byte: 0xA0 gives 1 0 1 0 and 0x50 gives 0 1 0
    // 1.
    bmp.pixels = {0xA0, 0, 0, 0, 0x50, 0, 0, 0};
    return make_bmp(bmp);
}

void append_profile(Bytes& bmp, const Bytes& profile, std::uint32_t cs_type) {
    // bV4CSType, bV5ProfileData (from the information header's start), bV5ProfileSize.
    put_u32(bmp, 14 + 56, cs_type);
    // Must be read before the insert, while the file's size is still the place where the profile
    // will start. bfSize is set after it, to count the profile too.
    put_u32(bmp, 14 + 112, static_cast<std::uint32_t>(bmp.size() - 14));
    put_u32(bmp, 14 + 116, static_cast<std::uint32_t>(profile.size()));
    bmp.insert(bmp.end(), profile.begin(), profile.end());
    put_i32(bmp, 2, static_cast<std::int32_t>(bmp.size()));
}

}  // namespace pelscan::testing
