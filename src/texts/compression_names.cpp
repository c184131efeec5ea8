/*
 * Finds the Japanese name of a compression number by a linear search of one of two constant
 * tables, chosen by header kind. The views it returns point at string literals, so they stay valid
 * for the whole run.
 */
#include "texts/compression_names.hpp"

#include <algorithm>
#include <span>

#include "bitmap/format/bmp_format.hpp"

namespace pelscan::messages {

namespace {

struct CompressionName {
    std::uint32_t code;
    std::string_view japanese;
};

constexpr std::uint32_t code_of(bmp::Compression c) {
    return static_cast<std::uint32_t>(c);
}

using bmp::Compression;

constexpr CompressionName kWindowsNames[] = {
    {code_of(Compression::rgb), "非圧縮"},
    {code_of(Compression::rle8), "RLE8 (8 ビットのランレングス)"},
    {code_of(Compression::rle4), "RLE4 (4 ビットのランレングス)"},
    {code_of(Compression::bitfields), "ビットフィールド"},
    {code_of(Compression::jpeg), "JPEG の埋め込み"},
    {code_of(Compression::png), "PNG の埋め込み"},
    {code_of(Compression::alpha_bitfields), "アルファ付きビットフィールド"},
    {code_of(Compression::cmyk), "CMYK (非圧縮)"},
    {code_of(Compression::cmyk_rle8), "CMYK の RLE8"},
    {code_of(Compression::cmyk_rle4), "CMYK の RLE4"},
};

constexpr CompressionName kOs2Names[] = {
    {code_of(Compression::rgb), "非圧縮"},
    {code_of(Compression::rle8), "RLE8 (8 ビットのランレングス)"},
    {code_of(Compression::rle4), "RLE4 (4 ビットのランレングス)"},
    {bmp::kOs2Huffman1D, "OS/2 ハフマン 1D"},
    {bmp::kOs2Rle24, "OS/2 RLE24 (24 ビットのランレングス)"},
};

}  // namespace

std::string_view compression_name(std::uint32_t code, HeaderKind kind) {
    // Choosing the table first settles the shared numbers: 3 is ビットフィールド in a Windows header but
    // OS/2 ハフマン 1D under os2. The arrays differ in length and so in type; the explicit span gives
    // both branches of the conditional a common one.
    const std::span<const CompressionName> names =
        kind == HeaderKind::os2 ? std::span<const CompressionName>(kOs2Names) : kWindowsNames;
    const auto found = std::find_if(names.begin(), names.end(),
                                    [code](const CompressionName& n) { return n.code == code; });
    return found == names.end() ? std::string_view() : found->japanese;
}

}  // namespace pelscan::messages
