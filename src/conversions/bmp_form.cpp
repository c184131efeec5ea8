/*
 * Answers questions about one BMP form: the masks its channel counts make, the pixel form it
 * stores, and the names and codes of its header and compression. Text is turned into values by the
 * functions ending in _named, which return nothing for text they do not know. BmpForm::pixel_form
 * joins bit count and compression into one value, and has_alpha and the name and code of
 * run-length forms build on it.
 */
#include "conversions/bmp_form.hpp"

#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "bitmap/format/bmp_format.hpp"

namespace pelscan {

namespace {

std::uint32_t mask_of(int bits, int shift) {
    if (bits == 0) return 0;
    // 64 bits are needed for a 32-bit channel, since shifting a 32-bit 1 by 32 is undefined.
    // mask_of(6, 5) is 63 << 5 = 0x7E0.
    const std::uint64_t ones = (std::uint64_t{1} << bits) - 1;
    return static_cast<std::uint32_t>(ones << shift);
}

constexpr std::array<std::pair<std::string_view, FormHeader>, 5> kHeaderNames{{
    {"core", FormHeader::core},
    {"os2", FormHeader::os2},
    {"info", FormHeader::info},
    {"v4", FormHeader::v4},
    {"v5", FormHeader::v5},
}};

constexpr std::array<std::pair<std::string_view, FormCompression>, 5> kCompressionNames{{
    {"none", FormCompression::none},
    {"rle", FormCompression::rle},
    {"huffman", FormCompression::huffman},
    {"bitfields", FormCompression::bitfields},
    {"alphabitfields", FormCompression::alphabitfields},
}};

std::optional<int> small_number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number from 0 to 32: an empty string, "5x" and "33" all give
    // nothing.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 32) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ChannelMaskWords mask_words(const ChannelBits& bits) {
    ChannelMaskWords words;
    words.blue = mask_of(bits.blue, 0);
    words.green = mask_of(bits.green, bits.blue);
    words.red = mask_of(bits.red, bits.blue + bits.green);
    words.alpha = mask_of(bits.alpha, bits.blue + bits.green + bits.red);
    return words;
}

std::optional<ChannelBits> channel_bits_named(std::string_view text) {
    // The short names go first because the loop would read "555" as a single count above 32 and
    // refuse it.
    if (text == "555") return kMasks555;
    if (text == "565") return kMasks565;
    if (text == "8888") return kMasks8888;
    std::vector<int> counts;
    while (true) {
        const std::size_t dot = text.find('.');
        // Without another dot `dot` is npos and substr takes the rest. A trailing dot, as in
        // "5.5.5.", leaves an empty last piece and so fails.
        const std::optional<int> n = small_number(text.substr(0, dot));
        if (!n) return std::nullopt;
        counts.push_back(*n);
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    if (counts.size() != 3 && counts.size() != 4) return std::nullopt;
    ChannelBits bits{counts[0], counts[1], counts[2], counts.size() == 4 ? counts[3] : 0};
    // Only alpha may have no bits; three counts leave it 0.
    if (bits.red == 0 || bits.green == 0 || bits.blue == 0 || bits.total() > 32)
        return std::nullopt;
    return bits;
}

PixelForm BmpForm::pixel_form() const {
    switch (compression) {
        case FormCompression::none:
        case FormCompression::bitfields:
        case FormCompression::alphabitfields:
            return uncompressed_pixel_form(bits);
        case FormCompression::rle:
            for (const PixelForm codes : {PixelForm::rle4, PixelForm::rle8, PixelForm::rle24}) {
                // 4, 8 and 24 bits match one of the codes; 16 falls through to none.
                if (pixel_form_traits(codes).pixel_bits == bits) return codes;
            }
            return PixelForm::none;
        case FormCompression::huffman:
            return bits == pixel_form_traits(PixelForm::huffman1d).pixel_bits ? PixelForm::huffman1d
                                                                              : PixelForm::none;
    }
    return PixelForm::none;
}

bool BmpForm::has_alpha() const {
    const PixelFormTraits& traits = pixel_form_traits(pixel_form());
    if (traits.channels == ChannelLayout::bgra16_linear) return true;
    // Mask counts may be set on a form that does not use them, so a nonzero alpha count matters
    // only for masked pixels.
    return traits.masked() && masks.alpha > 0;
}

std::string_view form_header_name(FormHeader header) {
    for (const auto& [name, value] : kHeaderNames) {
        if (value == header) return name;
    }
    return {};
}

std::optional<FormHeader> form_header_named(std::string_view name) {
    for (const auto& [text, value] : kHeaderNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

std::optional<FormCompression> form_compression_named(std::string_view name) {
    for (const auto& [text, value] : kCompressionNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

std::string_view stored_compression_name(const BmpForm& form) {
    switch (form.compression) {
        case FormCompression::none:
            return "none";
        case FormCompression::rle:
            return pixel_form_name(form.pixel_form());
        case FormCompression::huffman:
            return "huffman";
        case FormCompression::bitfields:
            return "bitfields";
        case FormCompression::alphabitfields:
            return "alphabitfields";
    }
    return {};
}

std::uint32_t stored_compression_code(const BmpForm& form) {
    using bmp::Compression;
    switch (form.compression) {
        case FormCompression::none:
            return static_cast<std::uint32_t>(Compression::rgb);
        case FormCompression::rle:
            // Direct-colour codes are OS/2's RLE24, compression 4 in its header.
            if (const PixelFormTraits& codes = pixel_form_traits(form.pixel_form());
                codes.run_length() && !codes.indexed) {
                return bmp::kOs2Rle24;
            }
            return static_cast<std::uint32_t>(form.bits == 4 ? Compression::rle4
                                                             : Compression::rle8);
        case FormCompression::huffman:
            // This code is 3, the number Windows headers use for BI_BITFIELDS, so it can be read
            // rightly only with an OS/2 header.
            return bmp::kOs2Huffman1D;
        case FormCompression::bitfields:
            return static_cast<std::uint32_t>(Compression::bitfields);
        case FormCompression::alphabitfields:
            return static_cast<std::uint32_t>(Compression::alpha_bitfields);
    }
    return 0;
}

std::string channel_bits_text(const ChannelBits& bits) {
    // Alpha is written even when 0, and channel_bits_named accepts the result for layouts within
    // its limits.
    return std::to_string(bits.red) + "." + std::to_string(bits.green) + "." +
           std::to_string(bits.blue) + "." + std::to_string(bits.alpha);
}

}  // namespace pelscan
