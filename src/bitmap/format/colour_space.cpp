/*
 * Works out the colour space a V4 or V5 header describes, and decodes the file name a linked
 * profile holds. read_colour_space starts from the fields already in a BmpLayout and goes back to
 * the layout's saved head bytes only for the calibration values. It locates a profile but does not
 * read it; read_linked_name takes the profile's bytes from the caller and turns them from
 * Windows-1252 into UTF-8.
 */
#include "bitmap/format/colour_space.hpp"

#include "bitmap/format/bmp_format.hpp"

namespace pelscan {

namespace {

namespace ih = bmp::info_header;

// Reads a little-endian word at `offset` from the start of the information header, or 0 when the
// saved head ends too soon. It does not look at header_size: the callers read only V4 and V5
// headers, whose first 108 bytes hold every field asked for.
std::uint32_t header_word(const BmpLayout& layout, std::int64_t offset) {
    const std::int64_t at = layout.base + bmp::kFileHeaderSize + offset;
    // The head holds bytes from `base`.
    const std::int64_t in_head = at - layout.base;
    if (in_head + 4 > layout.head_size) return 0;
    const auto i = static_cast<std::size_t>(in_head);
    return static_cast<std::uint32_t>(layout.head[i]) |
           static_cast<std::uint32_t>(layout.head[i + 1]) << 8 |
           static_cast<std::uint32_t>(layout.head[i + 2]) << 16 |
           static_cast<std::uint32_t>(layout.head[i + 3]) << 24;
}

ColourSpaceKind kind_of(std::uint32_t cs_type) {
    switch (cs_type) {
        case bmp::kCsCalibratedRgb:
            return ColourSpaceKind::calibrated;
        case bmp::kCsSrgb:
            return ColourSpaceKind::srgb;
        case bmp::kCsWindowsColorSpace:
            return ColourSpaceKind::windows;
        case bmp::kCsProfileLinked:
            return ColourSpaceKind::linked;
        case bmp::kCsProfileEmbedded:
            return ColourSpaceKind::embedded;
        default:
            return ColourSpaceKind::unknown;
    }
}

// Fills in the endpoints, the chromaticities derived from them and the gammas. The endpoints are
// nine words, X, Y and Z for red, then green, then blue, so green's Y (c = 1, k = 1) is word 4, 16
// bytes in.
void read_calibration(const BmpLayout& layout, ColourSpace& space) {
    bool zero = true;
    for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t bits =
                header_word(layout, ih::bV4Endpoints.offset + (c * 3 + k) * 4);
            // Tracked from the raw bits, not from the sums: signed parts such as 1, -1 and 0 add
            // up to 0 without being all zero.
            zero = zero && bits == 0;
            // FXPT2DOT30, signed.
            const double value = static_cast<double>(static_cast<std::int32_t>(bits)) / (1 << 30);
            space.endpoints[c][k] = value;
            sum += value;
        }
        Chromaticity& xy = space.chromaticities[c];
        // Guards the divisions below. X, Y, Z of 0.5, 0.25, 0.25 sum to 1 and give x = 0.5, y =
        // 0.25.
        xy.defined = sum != 0;
        if (xy.defined) {
            xy.x = space.endpoints[c][0] / sum;
            xy.y = space.endpoints[c][1] / sum;
        }
        // FXPT16DOT16, unsigned.
        space.gammas[c] =
            static_cast<double>(header_word(layout, ih::bV4GammaRed.offset + c * 4)) / (1 << 16);
    }
    space.endpoints_zero = zero;
}

// Windows-1252's 0x80-0x9F; 0 where it defines no character.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t windows_1252_code_point(std::uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        const char16_t c = kHighControls[byte - 0x80];
        return c == 0 ? U'\uFFFD' : c;
    }
    // Outside 0x80 to 0x9F a Windows-1252 byte equals its Unicode code point.
    return byte;
}

// Covers code points up to U+FFFF, which is enough for windows_1252_code_point: its highest result
// is U+FFFD. For example, U+00E9 becomes C3 A9 and U+20AC becomes E2 82 AC.
void append_utf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string_view colour_space_kind_name(ColourSpaceKind kind) {
    switch (kind) {
        case ColourSpaceKind::none:
            return "none";
        case ColourSpaceKind::calibrated:
            return "calibrated";
        case ColourSpaceKind::srgb:
            return "sRGB";
        case ColourSpaceKind::windows:
            return "Windows default";
        case ColourSpaceKind::linked:
            return "linked";
        case ColourSpaceKind::embedded:
            return "embedded";
        case ColourSpaceKind::unknown:
            break;
    }
    return "unknown";
}

ColourSpace read_colour_space(const BmpLayout& layout) {
    ColourSpace space;
    if (layout.kind != HeaderKind::v4 && layout.kind != HeaderKind::v5) return space;
    space.cs_type = layout.cs_type;
    space.kind = kind_of(layout.cs_type);
    if (space.kind == ColourSpaceKind::calibrated) read_calibration(layout, space);
    // A V4 header has no intent or profile fields. One whose type says linked or embedded keeps
    // that kind, but its profile is left at the defaults.
    if (layout.kind != HeaderKind::v5) return space;
    space.intent = layout.intent;
    if (space.kind == ColourSpaceKind::linked || space.kind == ColourSpaceKind::embedded) {
        // Both below 2^34.
        space.profile.offset =
            layout.base + bmp::kFileHeaderSize + std::int64_t{layout.profile_data};
        space.profile.size = layout.profile_size;
        // The profile may end exactly at the end of the file. With base 0, profile_data 124 and
        // size 100, it runs from 138 to 238, so the file needs at least 238 bytes. An empty
        // profile never counts as in the file.
        space.profile.in_file =
            space.profile.size > 0 && space.profile.offset + space.profile.size <= layout.file_size;
    }
    return space;
}

LinkedName read_linked_name(std::span<const std::uint8_t> profile) {
    LinkedName linked;
    for (const std::uint8_t byte : profile) {
        // The name ends at the first zero byte, and whatever follows is ignored. Without one, the
        // whole span becomes the name and this flag is not set.
        if (byte == 0) {
            linked.terminated = true;
            break;
        }
        // Control characters are no part of a file name either.
        if (byte < 0x20 || windows_1252_code_point(byte) == U'\uFFFD') linked.windows_1252 = false;
        append_utf8(linked.name, windows_1252_code_point(byte));
    }
    return linked;
}

}  // namespace pelscan
