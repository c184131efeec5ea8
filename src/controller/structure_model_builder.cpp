/*
 * Turns a file's bytes and its analysis into the texts, groups and swatches of the structure
 * window. The main build_structure_model reads the layout once and passes it with the check report
 * to helpers that each append to the same model; the shorter overload makes the analysis itself
 * first. Groups are appended in the order headers, alpha, colour space, colour table. Findings go
 * in twice: as a list of their own, and as text at the fields whose bytes they point to.
 */
#include "controller/structure_model_builder.hpp"

#include <algorithm>
#include <variant>

#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/text/colour_text.hpp"
#include "bitmap/text/hex_text.hpp"
#include "bitmap/text/text_format.hpp"
#include "controller/alpha_structure_group.hpp"
#include "controller/colour_managed_image.hpp"
#include "controller/colour_space_groups.hpp"
#include "controller/structure_texts.hpp"
#include "reports/header_fields.hpp"
#include "texts/messages.hpp"

namespace pelscan {

namespace {

// A value that is neither number nor text gives an empty string.
std::string value_text(const std::variant<std::monostate, std::int64_t, std::string>& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return decimal_text(*number);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return {};
}

// The Japanese messages of the findings whose byte lies in [start, end).
std::string findings_in(const CheckReport& report, std::int64_t start, std::int64_t end) {
    std::string text;
    for (const Finding& finding : report.findings) {
        // Only the finding's first byte counts, not its length: one at offset 28 shows at the
        // field covering 28 to 29, even if it runs on into the next. An offset of -1, no single
        // place, matches no field.
        if (finding.offset < start || finding.offset >= end) continue;
        if (!text.empty()) text += kCrLf;
        text += finding.kind().japanese;
    }
    return text;
}

// Sorts the listed fields into three groups by offset alone. With a 14-byte file header and
// header_end at 54, a field at 10 goes to the file header, one at 28 to the information header and
// one at 54 to the bit masks.
void add_header_groups(StructureModel& model, std::span<const std::uint8_t> bytes,
                       const BmpLayout& layout, const CheckReport& report) {
    StructureGroup file_header{std::string(messages::kGroupFileHeader), {}};
    StructureGroup info_header{std::string(messages::kGroupInfoHeader), {}};
    StructureGroup masks{std::string(messages::kGroupBitMasks), {}};
    for (const HeaderFieldEntry& entry : list_header_fields(bytes, layout).fields) {
        StructureField field;
        field.name = entry.name;
        field.offset = entry.offset;
        field.size = entry.size;
        field.raw = entry.raw;
        field.value = value_text(entry.value);
        field.meaning = meaning_in_japanese(entry.meaning.value_or(""));
        field.missing = entry.missing;
        field.finding = findings_in(report, entry.offset, entry.offset + entry.size);
        if (entry.offset < bmp::kFileHeaderSize) {
            file_header.fields.push_back(std::move(field));
        } else if (entry.offset < layout.header_end) {
            info_header.fields.push_back(std::move(field));
        } else {
            masks.fields.push_back(std::move(field));
        }
    }
    // A group without fields is left out, so a file without masks shows no empty heading.
    for (StructureGroup* group : {&file_header, &info_header, &masks}) {
        if (!group->fields.empty()) model.groups.push_back(std::move(*group));
    }
}

// The table's entries as far as they lie in the file, blue first in each.
void add_colour_table(StructureModel& model, std::span<const std::uint8_t> bytes,
                      const BmpLayout& layout, const PictureStatistics& stats,
                      const CheckReport& report) {
    // Returning here leaves the swatches empty, which lets the caller list the most used colours
    // instead.
    if (layout.table_entries <= 0) return;
    StructureGroup table{std::string(messages::kGroupColourTable), {}};
    // Shares are taken of the defined pixels only: with 200 pixels, 50 of them undefined, a count
    // of 30 is 20 percent.
    const std::int64_t defined = stats.pixels - stats.undefined;
    for (std::int64_t i = 0; i < layout.table_entries; ++i) {
        // With the table at 54 and 4-byte entries, entry 2 starts at 62.
        const std::int64_t at = layout.table_offset + i * layout.entry_size;
        const auto* entry = &bytes[static_cast<std::size_t>(at)];  // table_entries lie in the file
        StructureSwatch swatch;
        swatch.index = static_cast<int>(i);
        swatch.blue = entry[0];
        swatch.green = entry[1];
        swatch.red = entry[2];
        // Only indexed pixels refer to the table. For other pictures the count stays 0 and unused
        // stays false, so their entries are not marked as unused. The counts may be shorter than
        // the table; an entry beyond them counts as 0.
        if (stats.kind == PictureKind::indexed) {
            swatch.count = static_cast<std::size_t>(i) < stats.counts.size()
                               ? stats.counts[static_cast<std::size_t>(i)]
                               : 0;
            swatch.unused = swatch.count == 0;
            swatch.share = defined > 0 ? 100.0 * static_cast<double>(swatch.count) /
                                             static_cast<double>(defined)
                                       : 0.0;
        }
        model.swatches.push_back(swatch);

        StructureField field;
        field.name = "[" + decimal_text(i) + "]";
        field.offset = at;
        field.size = layout.entry_size;
        // The raw text shows the whole entry, with any byte after the three colours; value and
        // meaning give red, green, blue, the reverse of the stored order.
        field.raw = hex_bytes_text({entry, static_cast<std::size_t>(layout.entry_size)}, " ");
        field.value = decimal_text(swatch.red) + " " + decimal_text(swatch.green) + " " +
                      decimal_text(swatch.blue);
        field.meaning = colour_hex_text(swatch.red, swatch.green, swatch.blue);
        field.finding = findings_in(report, at, at + layout.entry_size);
        table.fields.push_back(std::move(field));
    }
    model.swatches_from_table = true;
    model.groups.push_back(std::move(table));
}

// Used when no table gave swatches. The colours keep the order of `top`, and the index is a rank
// from 1, not a table index.
void add_most_used_colours(StructureModel& model, const PictureStatistics& stats) {
    const std::int64_t defined = stats.direct.defined_pixels;
    int rank = 1;
    for (const ColourCount& colour : stats.direct.top) {
        StructureSwatch swatch;
        swatch.index = rank++;
        // The colour is packed as 0xRRGGBB and each cast keeps the low 8 bits: 0xFF8000 gives 255,
        // 128 and 0.
        swatch.red = static_cast<std::uint8_t>(colour.rgb >> 16);
        swatch.green = static_cast<std::uint8_t>(colour.rgb >> 8);
        swatch.blue = static_cast<std::uint8_t>(colour.rgb);
        swatch.count = colour.count;
        swatch.share =
            defined > 0 ? 100.0 * static_cast<double>(colour.count) / static_cast<double>(defined)
                        : 0.0;
        model.swatches.push_back(swatch);
    }
}

void add_findings(StructureModel& model, const CheckReport& report) {
    for (const Finding& finding : report.findings) {
        const FindingKind& kind = finding.kind();
        StructureFinding row;
        row.severity = kind.severity == Severity::error     ? messages::kSeverityError
                       : kind.severity == Severity::warning ? messages::kSeverityWarning
                                                            : messages::kSeverityInfo;
        row.message = kind.japanese;
        row.code = kind.name;
        row.offset = finding.offset;
        // At least one byte, so that a finding without a length still covers the byte it points
        // to.
        row.length = std::max<std::int64_t>(1, finding.length);
        model.findings.push_back(std::move(row));
    }
    model.check_summary = finding_counts_text(report.findings);
}

}  // namespace

StructureModel build_structure_model(std::span<const std::uint8_t> bytes, std::string file_name) {
    return build_structure_model(bytes, analyse_file(bytes), std::move(file_name));
}

// The analysis must come from these same bytes, since its offsets and counts are matched with the
// layout read here. Parts it lacks are tolerated: without an image the model's pictures stay null.
StructureModel build_structure_model(std::span<const std::uint8_t> bytes,
                                     const FileAnalysis& analysis, std::string file_name) {
    StructureModel model;
    model.file_name = std::move(file_name);
    model.file_size = static_cast<std::int64_t>(bytes.size());
    const BmpLayout layout = read_bmp_layout(bytes);
    const PictureStatistics& stats = analysis.statistics;

    add_header_groups(model, bytes, layout, analysis.check);
    // The alpha census counts the pixels: from the decoded picture, or from
    // the pass that counted a large file's.
    const AlphaCensus* census = analysis.image                       ? &analysis.image->alpha
                                : analysis.statistics.report.decoded ? &stats.report.alpha
                                                                     : nullptr;
    // With neither a decoded picture nor a decoded pass there is no census, and the alpha group is
    // left out.
    if (census != nullptr) {
        if (auto alpha = alpha_structure_group(*census, layout, bytes)) {
            model.groups.push_back(std::move(*alpha));
        }
    }
    for (StructureGroup& group : colour_space_groups(bytes, layout)) {
        for (StructureField& field : group.fields) {
            // These groups arrive without findings, so they are filled in here by the same offset
            // rule as the header fields.
            field.finding = findings_in(analysis.check, field.offset, field.offset + field.size);
        }
        model.groups.push_back(std::move(group));
    }
    add_findings(model, analysis.check);
    add_colour_table(model, bytes, layout, stats, analysis.check);
    // Has to follow add_colour_table: empty swatches are the sign that the file has no table
    // entries.
    if (model.swatches.empty() && stats.kind == PictureKind::direct)
        add_most_used_colours(model, stats);
    model.regions = analysis.byte_map.regions;
    model.overlaps = analysis.byte_map.overlaps;
    model.image = analysis.image;
    if (analysis.image) model.colour_managed_image = colour_managed_image(*analysis.image, bytes);
    // Made from the caller's span, so a caller whose bytes do not outlive the model must replace
    // it, as the large-file path does.
    model.bytes = FileBytes(bytes);
    return model;
}

}  // namespace pelscan
