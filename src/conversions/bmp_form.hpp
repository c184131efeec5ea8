#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bitmap/format/pixel_form.hpp"

namespace pelscan {

// The information header a converted file is written with.
enum class FormHeader {
    core,  // 12 bytes, OS/2 1.x and Windows 2.x
    os2,   // 64 bytes, OS/2 2.x
    info,  // 40 bytes, Windows 3.x
    v4,    // 108 bytes, Windows 95
    v5,    // 124 bytes, Windows 98
};

// How its pixels are stored.
enum class FormCompression {
    none,            // BI_RGB
    rle,             // RLE8, RLE4 or (OS/2, 24 bits) RLE24 by the bit count
    huffman,         // OS/2 Huffman 1D, 1 bit
    bitfields,       // BI_BITFIELDS, 16 and 32 bits
    alphabitfields,  // BI_ALPHABITFIELDS, 16 and 32 bits after a 40-byte header
};

// Bits of each channel of a 16- or 32-bit pixel, laid out from the low bit:
// blue, green, red, then alpha.
struct ChannelBits {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
    int total() const { return red + green + blue + alpha; }
    bool operator==(const ChannelBits&) const = default;
};

// The four masks of a ChannelBits layout.
struct ChannelMaskWords {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;
};
ChannelMaskWords mask_words(const ChannelBits& bits);

// 16 bits uncompressed: 5-5-5; 32 bits uncompressed: 8-8-8 and an unused byte.
inline constexpr ChannelBits kMasks555{5, 5, 5, 0};
inline constexpr ChannelBits kMasks565{5, 6, 5, 0};
inline constexpr ChannelBits kMasks888{8, 8, 8, 0};
inline constexpr ChannelBits kMasks8888{8, 8, 8, 8};

// "555", "565", "8888", or bit counts "R.G.B.A" (e.g. "4.4.4.4", "5.5.5.1").
std::optional<ChannelBits> channel_bits_named(std::string_view text);

// One BMP form, everything decided: what a conversion writes.
struct BmpForm {
    FormHeader header = FormHeader::info;
    int bits = 24;
    FormCompression compression = FormCompression::none;
    ChannelBits masks{};  // 16 and 32 bits
    bool top_down = false;
    int palette_size = 0;  // colour table entries (indexed forms)
    std::int32_t x_pels_per_metre = 0;
    std::int32_t y_pels_per_metre = 0;

    bool indexed() const { return bits <= 8; }
    // The pixel form the file stores; none for a form no file has.
    PixelForm pixel_form() const;
    // 16- and 32-bit pixels, read through masks.
    bool masked() const { return pixel_form_traits(pixel_form()).masked(); }
    // An alpha mask, or the alpha channel of 64-bit pixels.
    bool has_alpha() const;
};

// Names as pelscan-cli's options and JSON give them.
std::string_view form_header_name(FormHeader header);
std::optional<FormHeader> form_header_named(std::string_view name);
std::optional<FormCompression> form_compression_named(std::string_view name);
// The stored compression's name: "none", "rle8", "rle4", "rle24", "huffman",
// "bitfields", "alphabitfields".
std::string_view stored_compression_name(const BmpForm& form);
// biCompression as the file stores it.
std::uint32_t stored_compression_code(const BmpForm& form);
// "5.6.5.0"
std::string channel_bits_text(const ChannelBits& bits);

}  // namespace pelscan
