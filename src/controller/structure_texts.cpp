/*
 * Turns structure window values into short display strings. The functions keep no state of their
 * own, and most append pieces to one string, returning early when the later pieces have nothing to
 * say. The pixel probe is the longest path: it reads a row, then finds the pixel's place in the
 * file and words its bits through the same helper that callers can use alone. Header meanings take
 * another path, from exact phrases to patterns, with the English text as the last resort.
 */
#include "controller/structure_texts.hpp"

#include <array>
#include <cstdio>

#include "bitmap/text/colour_text.hpp"
#include "bitmap/text/hex_text.hpp"
#include "bitmap/text/text_format.hpp"
#include "texts/messages.hpp"

namespace pelscan {

namespace {

// One decimal place, rounded half to even by printf's own rounding of the
// exact binary value.
std::string scaled(std::int64_t count, double unit, const char* suffix) {
    // The longest result fits: the largest 64-bit count divided by 1e9 gives "9223372036.9G", 13
    // characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%s", static_cast<double>(count) / unit, suffix);
    return text;
}

}  // namespace

// Counts below 10000 stay exact, so 9999 is written whole while 12345 becomes "12.3k".
std::string compact_count_text(std::int64_t count) {
    if (count < 10000) return decimal_text(count);
    if (count < 1000000) return scaled(count, 1e3, "k");
    if (count < 1000000000) return scaled(count, 1e6, "M");
    return scaled(count, 1e9, "G");
}

std::string swatch_tooltip_text(const StructureSwatch& swatch, bool from_table) {
    std::string text(from_table ? messages::kProbeIndex : messages::kSwatchRank);
    text += " ";
    text += decimal_text(swatch.index);
    text += "  ";
    text += colour_hex_text(swatch.red, swatch.green, swatch.blue);
    text += kCrLf;
    // Until the pixels are counted, neither the unused flag nor the count and share are looked at;
    // the tooltip ends with the counting notice.
    if (!swatch.counted) {
        text += messages::kCountingPixels;
        return text;
    }
    if (swatch.unused) {
        text += messages::kSwatchUnused;
        return text;
    }
    text += decimal_text(swatch.count);
    text += " ";
    text += messages::kPixelsUnit;
    char share[32];
    // The share must arrive as a percentage, since nothing is multiplied here: 12.34 gives "
    // (12.34%)".
    std::snprintf(share, sizeof share, " (%.2f%%)", swatch.share);
    text += share;
    return text;
}

std::string pixel_probe_text(PictureRows& rows, std::int64_t x, std::int64_t y) {
    const DecodedImage& image = rows.picture();
    // Checked before the row is fetched, so the index and colour lookups below get a column inside
    // the picture.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {};
    const PictureRow row = rows.row(y);
    if (row.empty()) return {};
    std::string text = "x " + decimal_text(x) + ", y " + decimal_text(y);
    if (rows.indexed()) {
        text += "  ";
        text += messages::kProbeIndex;
        text += " " + decimal_text(row.indices[static_cast<std::size_t>(x)]);
    }
    text += "  ";
    // An undefined pixel has no colour to show, but its position and any file offset are still
    // reported.
    if (!row.defined(x)) {
        text += messages::kProbeUndefined;
    } else {
        const std::array<std::uint8_t, 4> c = row.colour(image.palette, x);
        text += colour_hex_text(c[0], c[1], c[2]);
        if (image.has_alpha) text += " α" + decimal_text(c[3]);
    }
    const PixelOrigin origin = pixel_origin(image, x, y);
    // A negative offset means no file position to report, so the text ends after the colour.
    if (origin.offset >= 0) {
        text += "  ";
        text += messages::kProbeOffset;
        text += " " + offset_in_both_bases_text(origin.offset);
        if (const std::string bits = pixel_bits_text(origin); !bits.empty()) text += " " + bits;
    }
    return text;
}

std::string pixel_bits_text(const PixelOrigin& origin) {
    // Only pixels smaller than a byte get a range. With bit 4 and 4 bits the result reads "4-7"; a
    // single bit repeats its number, as in "4-4".
    if (origin.bits <= 0 || origin.bits >= 8) return {};
    return std::string(messages::kProbeBit) + " " + decimal_text(origin.bit) + "-" +
           decimal_text(origin.bit + origin.bits - 1);
}

std::string byte_bits_text(std::uint8_t byte, const PixelOrigin& origin) {
    std::string text;
    for (int b = 7; b >= 0; --b) {
        // The bracket opens at the pixel's highest bit because the loop runs downwards. Byte 0xA8
        // with bit 4 and 4 bits gives "[1010]1000"; with no bits, no brackets appear.
        if (origin.bits > 0 && b == origin.bit + origin.bits - 1) text += '[';
        text += ((byte >> b) & 1) != 0 ? '1' : '0';
        if (origin.bits > 0 && b == origin.bit) text += ']';
    }
    return text;
}

std::string finding_counts_text(std::span<const Finding> findings) {
    std::int64_t counts[3] = {0, 0, 0};
    // The severity's numeric value is the slot, so the names below must follow the enum's order,
    // and a new severity needs room in both arrays.
    for (const Finding& f : findings) ++counts[static_cast<int>(f.kind().severity)];
    const std::string_view names[3] = {messages::kSeverityError, messages::kSeverityWarning,
                                       messages::kSeverityInfo};
    std::string text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) text += messages::kSummarySeparator;
        text += std::string(names[i]) + " " + decimal_text(counts[i]) +
                std::string(messages::kSummaryCount);
    }
    return text;
}

std::string_view region_kind_text(RegionKind kind) {
    switch (kind) {
        case RegionKind::file_header:
            return messages::kRegionFileHeader;
        case RegionKind::info_header:
            return messages::kRegionInfoHeader;
        case RegionKind::bit_masks:
            return messages::kRegionBitMasks;
        case RegionKind::colour_table:
            return messages::kRegionColourTable;
        case RegionKind::gap:
            return messages::kRegionGap;
        case RegionKind::pixels:
            return messages::kRegionPixels;
        case RegionKind::icc_profile:
            return messages::kRegionProfile;
        case RegionKind::array_header:
            return messages::kRegionArrayHeader;
        // Leaves the switch for the shared return, which also gives a value outside the enum a
        // name.
        case RegionKind::trailing:
            break;
    }
    return messages::kRegionTrailing;
}

namespace {

// Matches the whole phrase exactly; an empty result tells the caller there is no translation.
std::string_view japanese_phrase(std::string_view english) {
    for (const messages::MeaningText& m : messages::kMeaningTexts) {
        if (m.english == english) return m.japanese;
    }
    return {};
}

bool starts_with(std::string_view text, std::string_view head) {
    // substr clamps its length, so a text shorter than the head compares unequal instead of
    // throwing.
    return text.substr(0, head.size()) == head;
}

}  // namespace

std::string meaning_in_japanese(std::string_view english) {
    // Whole phrases go first, so a table entry wins over the patterns below.
    if (const std::string_view phrase = japanese_phrase(english); !phrase.empty()) {
        return std::string(phrase);
    }
    // "bits 5-9 (5 bits)" and "3 bits, not contiguous", as the field listing words masks.
    if (starts_with(english, "bits ")) {
        const std::size_t open = english.find(" (");
        // If " (" was not found, open + 2 wraps round to 1; the search is still valid and the next
        // test discards its result. For "bits 5-9 (5 bits)" open is 8 and count_end is 11, which
        // cuts out "5-9" and "5".
        const std::size_t count_end = english.find(' ', open + 2);
        if (open != std::string_view::npos && count_end != std::string_view::npos) {
            return std::string(messages::kMeaningBits) + " " +
                   std::string(english.substr(5, open - 5)) + " (" +
                   std::string(english.substr(open + 2, count_end - open - 2)) + " " +
                   std::string(messages::kMeaningBits) + ")";
        }
    }
    if (const std::size_t at = english.find(" bits, not contiguous");
        at != std::string_view::npos) {
        return std::string(english.substr(0, at)) + " " + std::string(messages::kMeaningBits) +
               " " + std::string(messages::kMeaningNotContiguous);
    }
    if (starts_with(english, "file offset ")) {
        // 12 is the length of "file offset " with its trailing space, so only the number is
        // carried over.
        return std::string(messages::kMeaningFileOffset) + " " + std::string(english.substr(12));
    }
    // "LCS_GM_IMAGES (perceptual)": the constant stays, its gloss is translated.
    if (const std::size_t open = english.find(" ("); open != std::string_view::npos) {
        // The lookup starts at the bracket, so the table must hold the gloss with its parentheses.
        // Without a match the whole text stays English.
        const std::string_view gloss = japanese_phrase(english.substr(open + 1));
        if (!gloss.empty()) return std::string(english.substr(0, open + 1)) + std::string(gloss);
    }
    return std::string(english);
}

std::string structure_window_title(const std::string& file_name) {
    return file_name + std::string(messages::kStructureTitleSuffix);
}

}  // namespace pelscan
