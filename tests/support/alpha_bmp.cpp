/*
 * Writes one-row 32-bit bitmaps that differ only in how the header speaks of the fourth byte. Each
 * variant is turned into BmpFields for make_bmp, and the second function gives the pixel offset
 * that results, so the two must be changed together.
 */
#include "support/alpha_bmp.hpp"

namespace pelscan::testing {

namespace {

constexpr std::uint32_t kRed = 0x00FF0000;
constexpr std::uint32_t kGreen = 0x0000FF00;
constexpr std::uint32_t kBlue = 0x000000FF;
constexpr std::uint32_t kAlpha = 0xFF000000;

bool v5(AlphaHeader header) {
    return header == AlphaHeader::v5_bitfields || header == AlphaHeader::v5_rgb;
}

}  // namespace

Bytes bgra_row_bmp(AlphaHeader header, const std::vector<Bgra>& pixels) {
    BmpFields bmp;
    bmp.width = static_cast<std::int32_t>(pixels.size());
    bmp.height = 1;
    bmp.bits = 32;
    bmp.header_size = v5(header) ? 124 : 40;
    switch (header) {
        case AlphaHeader::v5_bitfields:
            bmp.compression = 3;
            bmp.masks = {kRed, kGreen, kBlue, kAlpha};
            break;
        case AlphaHeader::alphabitfields:
            bmp.compression = 6;
            bmp.masks = {kRed, kGreen, kBlue, kAlpha};
            break;
        case AlphaHeader::v5_rgb:
            // The three zeros hold the places of red, green and blue, so that the alpha mask lands
            // in the fourth slot, at 54 + 12 = 66.
            bmp.masks = {0, 0, 0, kAlpha};
            break;
        case AlphaHeader::info_rgb:
            break;
    }
    for (const Bgra& p : pixels) bmp.pixels.insert(bmp.pixels.end(), p.begin(), p.end());
    Bytes bytes = make_bmp(bmp);
    // These fields exist only in the long header. After a 40-byte header the same offsets would
    // fall into masks or pixels, or past the end.
    if (v5(header)) {
        put_field(bytes, bmp::in_file(bmp::info_header::bV4CSType), bmp::kCsSrgb);
        put_field(bytes, bmp::in_file(bmp::info_header::bV5Intent), bmp::kGmImages);
    }
    return bytes;
}

std::int64_t bgra_row_pixels_at(AlphaHeader header) {
    switch (header) {
        case AlphaHeader::v5_bitfields:
        case AlphaHeader::v5_rgb:
            return 14 + 124;
        case AlphaHeader::alphabitfields:
            // The four masks follow the 40-byte header and move the pixels on by 16 bytes, to 70.
            return 14 + 40 + 16;
        case AlphaHeader::info_rgb:
            break;
    }
    return 14 + 40;
}

}  // namespace pelscan::testing
