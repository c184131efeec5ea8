/*
 * Turns colour table entries into the contents of palette files, as text for GIMP, JASC and CSV
 * and as bytes for RIFF and ACT. Each writer builds its whole result in memory from the entries in
 * the order given and touches no file. The two binary writers pass their input through first_256
 * and take their sizes and counts from the shortened span; the text writers put out every entry
 * they are given. palette_csv also needs pixel counts, which share_text turns into percentages.
 */
#include "reports/palette_export.hpp"

#include <algorithm>

#include "bitmap/text/colour_text.hpp"
#include "bitmap/text/text_format.hpp"

namespace pelscan {

namespace {

// Palette files hold at most 256 entries; so does every listed table.
constexpr std::size_t kMaxEntries = 256;

std::span<const ColourTableEntry> first_256(std::span<const ColourTableEntry> entries) {
    return entries.first(std::min(entries.size(), kMaxEntries));
}

void put_le16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put_le32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // The low half goes first, so 0x12345678 is written as 78 56 34 12.
    put_le16(out, value & 0xFFFF);
    put_le16(out, value >> 16);
}

void put_tag(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

std::string hex_colour(const ColourTableEntry& entry) {
    return colour_hex_text(entry.red, entry.green, entry.blue);
}

}  // namespace

std::optional<PaletteFormat> palette_format_named(std::string_view name) {
    // Names must match exactly, lower case included; anything else gives nullopt.
    if (name == "gpl") return PaletteFormat::gpl;
    if (name == "jasc") return PaletteFormat::jasc;
    if (name == "riff") return PaletteFormat::riff;
    if (name == "act") return PaletteFormat::act;
    if (name == "csv") return PaletteFormat::csv;
    return std::nullopt;
}

bool palette_format_is_text(PaletteFormat format) {
    // Text is whatever is not listed here, so a new binary format has to be added to this test.
    return format != PaletteFormat::riff && format != PaletteFormat::act;
}

std::string gimp_palette(std::span<const ColourTableEntry> entries, std::string_view name) {
    std::string text = "GIMP Palette\nName: ";
    for (const char c : name) {
        // Where char is signed, the bytes of a UTF-8 name would be negative and count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        text += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    text += "\nColumns: 16\n#\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        text += right_aligned(decimal_text(entries[i].red), 3);
        text += ' ';
        text += right_aligned(decimal_text(entries[i].green), 3);
        text += ' ';
        text += right_aligned(decimal_text(entries[i].blue), 3);
        text += "\tIndex ";
        text += decimal_text(static_cast<std::int64_t>(i));
        text += '\n';
    }
    return text;
}

std::string jasc_palette(std::span<const ColourTableEntry> entries) {
    std::string text = "JASC-PAL\r\n0100\r\n";
    // The count comes from the same span as the lines below, so the two agree; an empty table
    // gives 0 and no lines.
    text += decimal_text(static_cast<std::int64_t>(entries.size()));
    text += "\r\n";
    for (const ColourTableEntry& entry : entries) {
        text += decimal_text(entry.red) + ' ' + decimal_text(entry.green) + ' ' +
                decimal_text(entry.blue) + "\r\n";
    }
    return text;
}

std::vector<std::uint8_t> riff_palette(std::span<const ColourTableEntry> all) {
    const std::span<const ColourTableEntry> entries = first_256(all);
    const auto count = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t data_size = 4 + 4 * count;  // version, count, entries
    std::vector<std::uint8_t> out;
    out.reserve(20 + data_size);
    put_tag(out, "RIFF");
    // A RIFF size leaves out the tag and the size field before it. With 16 entries the data is 68
    // bytes, this size is 80 and the file is 88 bytes long. The data size is even for every count,
    // so the chunk needs no padding byte.
    put_le32(out, 4 + 8 + data_size);  // "PAL " and the data chunk with its header
    put_tag(out, "PAL ");
    put_tag(out, "data");
    put_le32(out, data_size);
    put_le16(out, 0x0300);
    put_le16(out, count);
    for (const ColourTableEntry& entry : entries) {
        out.insert(out.end(), {entry.red, entry.green, entry.blue, 0});
    }
    return out;
}

std::vector<std::uint8_t> act_palette(std::span<const ColourTableEntry> all) {
    const std::span<const ColourTableEntry> entries = first_256(all);
    // The full 768 bytes exist from the start, so entries the table lacks stay black.
    std::vector<std::uint8_t> out(3 * kMaxEntries, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out[3 * i] = entries[i].red;
        out[3 * i + 1] = entries[i].green;
        out[3 * i + 2] = entries[i].blue;
    }
    // Only a short table gets the four extra bytes: 16 entries end in 00 10 FF FF, 772 bytes in
    // all, while 256 entries give exactly 768.
    if (entries.size() < kMaxEntries) {
        out.push_back(static_cast<std::uint8_t>(entries.size() >> 8));
        out.push_back(static_cast<std::uint8_t>(entries.size() & 0xFF));
        out.push_back(0xFF);  // no transparent entry
        out.push_back(0xFF);
    }
    return out;
}

std::string palette_csv(std::span<const ColourTableEntry> entries,
                        std::span<const std::int64_t> counts, std::int64_t pixels) {
    std::string text = "index,red,green,blue,hex,count,share\r\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ColourTableEntry& entry = entries[i];
        // `counts` may be shorter than the table, or empty; the entries past its end are still
        // listed, with 0 pixels.
        const std::int64_t count = i < counts.size() ? counts[i] : 0;
        text += decimal_text(static_cast<std::int64_t>(i)) + ',' + decimal_text(entry.red) + ',' +
                decimal_text(entry.green) + ',' + decimal_text(entry.blue) + ',' +
                hex_colour(entry) + ',' + decimal_text(count) + ',' + share_text(count, pixels) +
                "\r\n";
    }
    return text;
}

std::string share_text(std::int64_t count, std::int64_t total) {
    if (total <= 0) return "0.00";
    // Hundredths of a percent: count x 10^4 / total, exact in 128 bits.
    __extension__ using Wide = unsigned __int128;
    // In 64 bits the product would overflow for counts above about 9.2 x 10^14.
    const Wide scaled = static_cast<Wide>(count) * 10000;
    const auto divisor = static_cast<Wide>(total);
    auto hundredths = static_cast<std::uint64_t>(scaled / divisor);
    const Wide twice_rest = 2 * (scaled % divisor);
    // Comparing twice the remainder with the divisor finds halves without fractions. 1 of 32 is
    // 312.5 hundredths and stays at the even 312, "3.12"; 3 of 32 is 937.5 and goes up to 938,
    // "9.38".
    if (twice_rest > divisor || (twice_rest == divisor && hundredths % 2 == 1)) ++hundredths;
    std::string text = decimal_text(static_cast<std::int64_t>(hundredths / 100));
    text += '.';
    // Both decimals are written separately to keep their zeros: 5 hundredths become "0.05".
    text += static_cast<char>('0' + hundredths / 10 % 10);
    text += static_cast<char>('0' + hundredths % 10);
    return text;
}

}  // namespace pelscan
