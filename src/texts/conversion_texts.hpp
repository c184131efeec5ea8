/*
 * Supplies the fixed wording for refused options and for conversions that write nothing.
 * kCliFormMistakes is read by position, so its order must follow the enumeration; slot 0 is empty.
 * Its size is fixed at 20: an extra text fails to compile, but a dropped one leaves an empty view
 * at the end and shifts the texts after it.
 */
#pragma once

#include <array>
#include <string_view>

// What pelscan-cli convert says of the forms it is asked for and of what a
// picture would lose. English, like the rest of its reports.
namespace pelscan::messages {

// The rules of the format a form option breaks, by FormMistake (same order).
inline constexpr std::array<std::string_view, 20> kCliFormMistakes{{
    "",
    "--bits is 1, 2, 4, 8, 16, 24, 32 or 64",
    "--header core holds 1, 4, 8 or 24 bits, uncompressed",
    "--header os2 holds 1, 4, 8 or 24 bits",
    "--header core stores no compression",
    "--compression rle goes with --bits 4 (RLE4), 8 (RLE8) or 24 (OS/2 RLE24)",
    "--compression rle with --bits 24 is OS/2 RLE24, stored with --header os2 only (in Windows "
    "headers that compression is JPEG)",
    "--compression huffman goes with --bits 1 and --header os2",
    "--compression bitfields goes with --bits 16 or 32 and --header info, v4 or v5",
    "--compression alphabitfields goes with --bits 16 or 32 and --header info",
    "--header os2 stores none, rle or huffman",
    "an alpha mask after a 40-byte header needs --compression alphabitfields (or --header v4 "
    "or v5)",
    "--masks go with --bits 16 or 32",
    "--masks take more bits than the pixel has",
    "--masks other than 5.5.5 (16 bits) or 8.8.8 (32 bits) need --compression bitfields",
    "--top-down does not go with --header core or os2, nor with rle or huffman",
    "--palette-size goes with --bits 1 to 8, from 1 to 2^bits entries",
    "--header core has a table of exactly 2^bits entries",
    "--for compatible chooses the form itself: it takes no --header, --bits, --masks, "
    "--compression or --palette-size",
    "--smallest goes with --for compatible",
}};

// Fragments that open with a space follow the rejected word, and this one also needs a list after
// it: "v6" + this + kCliHeaders gives "v6 is not one of core, os2, info, v4, v5".
inline constexpr std::string_view kCliNotAForm = " is not one of ";
inline constexpr std::string_view kCliHeaders = "core, os2, info, v4, v5";
inline constexpr std::string_view kCliCompressions =
    "none, rle, huffman, bitfields, alphabitfields";
// Bit counts are read in the order red, green, blue, alpha: 565 means 5, 6 and 5 bits, 16 in all.
inline constexpr std::string_view kCliNotMasks =
    " is not 555, 565, 8888 or bit counts R.G.B.A (e.g. 4.4.4.4)";
inline constexpr std::string_view kCliNotABitCount = " is not 1, 2, 4, 8, 16, 24, 32 or 64";
inline constexpr std::string_view kCliNotATableSize = " is not a table size from 1 to 256";
inline constexpr std::string_view kCliNotAResolution = " is not a resolution from 1 to 25400 DPI";
inline constexpr std::string_view kCliNotATarget = " is not compatible";
inline constexpr std::string_view kCliConvertSame = "IN and OUT are the same file";

// Why nothing was written.
inline constexpr std::string_view kCliNotWritten = ": not written: ";
inline constexpr std::string_view kCliPngUnreadable = "the PNG stream cannot be read";
// bfSize is a 32-bit field, so the largest length it can state is 4294967295 bytes.
inline constexpr std::string_view kCliTooLarge =
    "the file would pass 4 GiB, the most a BMP header can say";
inline constexpr std::string_view kCliNotProven =
    "the new file does not read back as the picture; this is a fault of pelscan";
// Red comes first here, although BMP pixels commonly store blue first.
inline constexpr std::array<std::string_view, 4> kCliChannelNames{
    {"red", "green", "blue", "alpha"}};

}  // namespace pelscan::messages
