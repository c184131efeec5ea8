/*
 * Chooses the writer for a palette format and returns its output as bytes, whether that is text or
 * binary. Both overloads end in the one that takes a ByteSource, and only a CSV makes it read the
 * picture, to count the pixels of each index.
 */
#include "reports/palette_file.hpp"

#include "reports/picture_statistics.hpp"

namespace pelscan {

namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

std::optional<std::vector<std::uint8_t>> palette_file(PaletteFormat format,
                                                      const ListedColourTable& table,
                                                      std::string_view name,
                                                      std::span<const std::uint8_t> picture) {
    // The source only has to last for this call, since the result holds its own bytes.
    SpanSource source(picture);
    return palette_file(format, table, name, source);
}

std::optional<std::vector<std::uint8_t>> palette_file(PaletteFormat format,
                                                      const ListedColourTable& table,
                                                      std::string_view name, ByteSource& picture) {
    switch (format) {
        case PaletteFormat::gpl:
            return bytes_of(gimp_palette(table.entries, name));
        case PaletteFormat::jasc:
            return bytes_of(jasc_palette(table.entries));
        case PaletteFormat::riff:
            return riff_palette(table.entries);
        case PaletteFormat::act:
            return act_palette(table.entries);
        // Only CSV leaves the switch; the formats above return without touching `picture`, so
        // undecodable pixels cannot make them fail.
        case PaletteFormat::csv:
            break;
    }
    const PictureStatistics stats = picture_statistics(picture);
    if (!stats.report.decoded) return std::nullopt;
    // This is a view into `stats`, which must outlive it. For a direct-colour picture it is empty,
    // and palette_csv then writes 0 for each entry.
    const std::span<const std::int64_t> counts = stats.kind == PictureKind::indexed
                                                     ? std::span<const std::int64_t>(stats.counts)
                                                     : std::span<const std::int64_t>();
    // `stats.pixels` includes undefined pixels, so the shares can add up to less than 100.
    return bytes_of(palette_csv(table.entries, counts, stats.pixels));
}

}  // namespace pelscan
