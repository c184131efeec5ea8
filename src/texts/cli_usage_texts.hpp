/*
 * Holds the English wording of the command line's usage errors and option help as compile-time
 * constants, with no logic of its own. Many of the errors are fragments: a leading or trailing
 * space marks the side where another piece of text joins. The help is a table of ready-to-print
 * blocks, keyed by option and, where the wording differs, by subcommand. Value lists and ranges
 * are plain text, so a change in what an option accepts has to be made in the wording too.
 */
#pragma once

#include <array>
#include <string_view>

// pelscan-cli's usage errors and the help of each subcommand. Like its
// reports, they speak English.
namespace pelscan::messages {

inline constexpr std::string_view kCliName = "pelscan-cli";
inline constexpr std::string_view kCliNoSubcommand = "no subcommand given";
inline constexpr std::string_view kCliStandsAlone = " stands alone";
inline constexpr std::string_view kCliNotASubcommand = " is not a subcommand";
inline constexpr std::string_view kCliUnknownOption = "unknown option ";
inline constexpr std::string_view kCliUnexpectedArgument = "unexpected argument ";
// The trailing space leaves room for what was given instead of the three operands.
inline constexpr std::string_view kCliRotateOperands = "takes FILE ANGLE OUT, not ";
inline constexpr std::string_view kCliOperands = " operands";
inline constexpr std::string_view kCliNeedsValue = " needs a value";
inline constexpr std::string_view kCliGivenTwice = " is given more than once";
// Spaced at both ends: the rejected value goes before it and a list such as kCliLanguages after
// it, giving "fr is not one of ja, en".
inline constexpr std::string_view kCliNotOneOf = " is not one of ";
// The general --format help in the table spells out the same five names, so a new palette format
// has to be added in both places.
inline constexpr std::string_view kCliPaletteFormats = "gpl, jasc, riff, act, csv";
inline constexpr std::string_view kCliSeverities = "error, warning, info";
// Repeated in the help of check's --format, which has to stay in step.
inline constexpr std::string_view kCliReportFormats = "text, json, csv, junit, sarif, html";
// The list above without text; the help of report's --format names these same five.
inline constexpr std::string_view kCliSavedReportFormats = "json, csv, junit, sarif, html";
inline constexpr std::string_view kCliLanguages = "ja, en";
// Both ends of the range are allowed: 1x1000000 fits the wording, 0x5 does not.
inline constexpr std::string_view kCliNotABox = " is not WxH with sides from 1 to 1000000";
// Unlike a job count, a limit may be 0.
inline constexpr std::string_view kCliNotALimit = " is not a count from 0 to 999999999";
inline constexpr std::string_view kCliNotAJobCount = " is not a whole number from 1 to 256";
inline constexpr std::string_view kCliCheckNoFiles = "no FILE, --files-from or -r given";
// Names the three ways to give check its input; the help table has entries for the last two.
inline constexpr std::string_view kCliNullNeedsList = "-0 needs --files-from";
// -0 only changes how the names inside LIST end, so it means nothing without a list.
inline constexpr std::string_view kCliNotAByteCount =
    " is not a byte count (decimal or 0x hex, 0 or more)";
// The upper bound is 2^31 - 1, the largest signed 32-bit value.
inline constexpr std::string_view kCliNotAnIndex = " is not a whole number from 0 to 2147483647";
// Carries its own list of modes instead of joining one through kCliNotOneOf; the --alpha help
// explains the same four.
inline constexpr std::string_view kCliNotAnAlphaMode = " is not auto, ignore, use or premultiplied";
// Ends in a newline so that the option blocks can follow it directly.
inline constexpr std::string_view kCliOptionsHeading = "Options:\n";

// One line of a subcommand's help for each option it takes. An entry that
// names a subcommand replaces the general entry of its option there.
struct CliOptionHelp {
    // One spelling per entry: -h appears only in the printed text of the --help entry, not as a
    // name.
    std::string_view name;
    // The whole block as printed, newline included. The option is indented by two spaces and its
    // description starts after 19 characters; wrapped text is indented by 19 spaces to line up
    // with it. A long spelling such as "--files-from LIST" pushes only its own first line further
    // right.
    std::string_view line;
    // Empty marks the general entry. For example, --index has a general entry about choosing a
    // picture and one for convert that says the element is read.
    std::string_view subcommand{};
};
// The count must follow the entries: one too many does not compile, while one too few compiles and
// leaves a blank entry at the end. An option may appear several times, told apart by subcommand:
// --format has a general entry for palette files and one each for check and report. A second entry
// for the same option and subcommand would make the choice between them ambiguous.
inline constexpr std::array<CliOptionHelp, 42> kCliOptionHelp{{
    {"--json", "  --json           print one line of JSON per file\n"},
    {"--json", "  --json           print the comparison as one line of JSON\n", "diff"},
    {"--json", "  --json           print one line of JSON per row of sixteen bytes\n", "dump"},
    {"--format",
     "  --format FORMAT  print the colour table as a palette file: gpl, jasc, riff, act\n"
     "                   or csv\n"},
    {"-o", "  -o OUT           write the palette file to OUT (riff and act need it)\n"},
    {"--box", "  --box WxH        reduce the picture into a box of W by H pixels\n"},
    {"--index", "  --index N        picture element N (from 0) of an OS/2 bitmap array\n"},
    {"--alpha",
     "  --alpha MODE     auto (as the file declares), ignore (opaque), use (the alpha bits,\n"
     "                   straight) or premultiplied (the alpha bits, colours premultiplied)\n"},
    {"-q",
     "  -q LEVEL         error, warning or info: print only the files with findings of\n"
     "                   that level or worse\n"},
    {"--files-from",
     "  --files-from LIST  check the files named in LIST, one a line (- reads standard\n"
     "                   input)\n"},
    {"-0", "  -0               the names in LIST end with NUL, as find -print0 writes them\n"},
    {"-r",
     "  -r DIR           check every .bmp file under DIR (links to folders are not\n"
     "                   followed)\n"},
    {"-j",
     "  -j N             check N files at once (default: one per core); the reports\n"
     "                   still come in input order\n"},
    {"--dry-run", "  --dry-run        say what would change, write nothing\n"},
    {"--pad", "  --pad            complete a file cut short inside its pixels with zero bytes\n"},
    {"--png",
     "  --png OUT        write a picture of the differences to OUT: red over a faded\n"
     "                   grey copy of A\n"},
    {"--limit", "  --limit N        list the first N differing pixels (10 without it)\n"},
    {"--offset", "  --offset N       start at byte N (decimal or 0x hex; default 0)\n"},
    {"--length",
     "  --length N       show N bytes (default: the headers, the colour table and the\n"
     "                   first pixel rows, or 256 bytes from an offset past them)\n"},
    {"--index", "  --index N        read picture element N (from 0) of an OS/2 bitmap array\n",
     "convert"},
    {"--json", "  --json           print what was written as one line of JSON\n", "convert"},
    {"--header", "  --header H       core (12 bytes), os2 (64), info (40), v4 (108) or v5 (124)\n"},
    {"--bits", "  --bits N         1, 2, 4, 8, 16, 24, 32 or 64 bits per pixel\n"},
    {"--compression",
     "  --compression C  none, rle (RLE4/RLE8 by the bits; OS/2 RLE24 with 24 bits),\n"
     "                   huffman (OS/2, 1 bit), bitfields or alphabitfields (16 and\n"
     "                   32 bits)\n"},
    {"--masks",
     "  --masks M        555, 565, 8888 or bit counts R.G.B.A (4.4.4.4, 5.5.5.1, ...)\n"},
    {"--top-down", "  --top-down       store the top row first\n"},
    {"--palette-size", "  --palette-size N a colour table of exactly N entries\n"},
    {"--resolution", "  --resolution DPI the resolution the header gives\n"},
    {"--for",
     "  --for compatible the form the most readers open: 40-byte header, 8 or 24 bits\n"
     "                   (32 bits in a V4 header for a picture with alpha)\n"},
    {"--smallest", "  --smallest       with --for compatible: 1 or 4 bits where they hold it\n"},
    {"--drop-alpha", "  --drop-alpha     write every pixel opaque (the report counts them)\n"},
    {"--reduce",
     "  --reduce         round channels to the nearest level of narrower masks, and\n"
     "                   the values of 64-bit pixels to 8-bit sRGB\n"},
    {"--format",
     "  --format FORMAT  text, json, csv, junit, sarif or html (one page with thumbnails)\n",
     "check"},
    {"-o", "  -o OUT           write the report to OUT instead of standard output\n", "check"},
    {"--summary",
     "  --summary        after the files, the totals: files, well-formed, valid, codes\n"},
    {"--lang", "  --lang LANG      ja or en: the language of the HTML page (default ja)\n"},
    {"--format", "  --format FORMAT  json, csv, junit, sarif or html (default csv)\n", "report"},
    {"--thumbnails",
     "  --thumbnails     put each file's picture in the HTML page (the files must be\n"
     "                   at the paths the lines name)\n"},
    {"-o", "  -o OUT           write the report to OUT instead of standard output\n", "report"},
    {"--help", "  -h, --help       print this text\n"},
    {"--colour-managed",
     "  --colour-managed convert the picture to sRGB through the file's ICC profile or\n"
     "                   calibrated endpoints, with its rendering intent\n"},
    {"--no-profile", "  --no-profile     leave out the ICC profile IN embeds\n"},
}};

}  // namespace pelscan::messages
