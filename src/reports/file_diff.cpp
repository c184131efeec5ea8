/*
 * Compares two BMP files from the cheapest evidence to the dearest. Each file is first reduced to
 * a Structure from as few bytes as its layout allows, and the two are compared by header field,
 * byte map region and colour table entry. The pixel rows are then decoded in pairs and tallied,
 * with an optional observer seeing each row's flags. The raw bytes are compared only when all of
 * that agrees, so FileDiff::same() is asked once before that pass and gives its final answer only
 * after it.
 */
#include "reports/file_diff.hpp"

#include <algorithm>
#include <cstring>

#include "reports/header_fields.hpp"
#include "reports/model_colour_table.hpp"
#include "reports/paired_rows.hpp"
#include "reports/pixel_data_extent.hpp"

namespace pelscan {

namespace {

// What the header comparison needs of one file: its layout and the bytes
// that the byte map and the colour table are read from.
struct Structure {
    BmpLayout layout;
    // A prefix of the file, or the whole of it when the pixel data has to be measured.
    std::vector<std::uint8_t> bytes;
    ByteMap map;
    ListedColourTable table;
};

// Reads in parts of at most 1 MiB and goes on from where the last part ended, so a short read is
// made up by the next one. An empty part ends the loop, and the result is then shorter than
// `length`.
std::vector<std::uint8_t> copy_of(ByteSource& source, std::int64_t length) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(length));
    while (static_cast<std::int64_t>(bytes.size()) < length) {
        const auto at = static_cast<std::int64_t>(bytes.size());
        const auto part = source.read(at, std::min<std::int64_t>(length - at, 1 << 20));
        if (part.empty()) break;
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

// Reads twice: the head gives the layout, and the layout tells how much the byte map and the
// colour table need. The real file size is passed along with the head, which alone would look like
// a shorter file.
Structure read_structure(ByteSource& source) {
    Structure s;
    const std::int64_t size = source.size();
    const std::vector<std::uint8_t> head = copy_of(source, std::min(size, kLayoutHeadSize));
    s.layout = read_bmp_layout(head, size);
    // Plain rows end where the header says; other pixel data is measured in
    // the bytes themselves, so only then is the whole file read.
    std::int64_t needed = size;
    if (has_uncompressed_rows(s.layout) && s.layout.stride > 0) {
        // The copy reaches to the furthest of the head, the table's end and the first pixel row,
        // but not past the file. With 5,000,000 bytes, pixels at 2,000,000 and the other two below
        // that, 2,000,000 bytes are read.
        needed = std::min(size, std::max({kLayoutHeadSize, s.layout.table_end(),
                                          std::min(s.layout.pixel_offset, size)}));
    }
    s.bytes = copy_of(source, needed);
    s.map = map_bytes(s.bytes, s.layout);
    s.table = model_colour_table(s.bytes, s.layout);
    return s;
}

// Offset is left out on purpose of the comparison: a field that only moved, with the same content,
// is no change.
bool same_field(const HeaderFieldEntry& a, const HeaderFieldEntry& b) {
    return a.missing == b.missing && a.raw == b.raw && a.value == b.value;
}

std::vector<FieldChange> compare_fields(const Structure& a, const Structure& b) {
    const HeaderFieldList a_list = list_header_fields(a.layout.head_bytes(), a.layout);
    const HeaderFieldList b_list = list_header_fields(b.layout.head_bytes(), b.layout);
    // An OS/2 bitmap array names the same fields once per element.
    const auto find = [](const HeaderFieldList& list, const HeaderFieldEntry& field) {
        return std::find_if(list.fields.begin(), list.fields.end(), [&](const HeaderFieldEntry& f) {
            return f.name == field.name && f.element == field.element;
        });
    };
    std::vector<FieldChange> changes;
    // This pass finds changed fields and those B lacks; an empty value stands for the absent side.
    // The offset is A's, even where B has the field elsewhere.
    for (const HeaderFieldEntry& field : a_list.fields) {
        const auto other = find(b_list, field);
        if (other == b_list.fields.end()) {
            changes.push_back({field.name, field.offset, field.value, {}});
        } else if (!same_field(field, *other)) {
            changes.push_back({field.name, field.offset, field.value, other->value});
        }
    }
    // Fields found in A were compared above, so only those B alone has are added, with B's offset.
    for (const HeaderFieldEntry& field : b_list.fields) {
        if (find(a_list, field) == a_list.fields.end()) {
            changes.push_back({field.name, field.offset, {}, field.value});
        }
    }
    return changes;
}

std::vector<Region> of_kind(const ByteMap& map, RegionKind kind) {
    std::vector<Region> found;
    for (const Region& region : map.regions) {
        if (region.kind == kind) found.push_back(region);
    }
    return found;
}

// Pairs regions by kind and position. If A has gaps at 54-60 and 100-104 and B only the one at
// 54-60, the first pair is equal and the second is reported with `b` empty.
std::vector<RegionChange> compare_regions(const ByteMap& a, const ByteMap& b) {
    std::vector<RegionChange> changes;
    // Walks the enum by value up to `trailing`; a kind placed after it would not be compared.
    for (int k = 0; k <= static_cast<int>(RegionKind::trailing); ++k) {
        const auto kind = static_cast<RegionKind>(k);
        const std::vector<Region> in_a = of_kind(a, kind);
        const std::vector<Region> in_b = of_kind(b, kind);
        for (std::size_t i = 0; i < std::max(in_a.size(), in_b.size()); ++i) {
            RegionChange change{kind, std::nullopt, std::nullopt};
            if (i < in_a.size()) change.a = in_a[i];
            if (i < in_b.size()) change.b = in_b[i];
            // Both sides are tested before they are dereferenced. Only the bounds count here, not
            // the bytes inside.
            const bool same = change.a && change.b && change.a->start == change.b->start &&
                              change.a->end == change.b->end;
            if (!same) changes.push_back(change);
        }
    }
    return changes;
}

// A table in any state but `listed` counts as having no entries, so its entries are never indexed.
std::int64_t entries_of(const ListedColourTable& table) {
    return table.state == ListedTableState::listed ? static_cast<std::int64_t>(table.entries.size())
                                                   : 0;
}

std::vector<PaletteChange> compare_tables(const ListedColourTable& a, const ListedColourTable& b) {
    std::vector<PaletteChange> changes;
    // With 256 entries against 16, only the first 16 are compared; the different lengths show in
    // DiffSide::table_entries, which same() checks.
    const std::int64_t common = std::min(entries_of(a), entries_of(b));
    for (std::int64_t i = 0; i < common; ++i) {
        const auto& ea = a.entries[static_cast<std::size_t>(i)];
        const auto& eb = b.entries[static_cast<std::size_t>(i)];
        if (!(ea == eb)) changes.push_back({i, ea, eb});
    }
    return changes;
}

DiffSide side_of(const Structure& s, const DecodeReport& decode) {
    // The values follow the order of DiffSide's members, so a member added or moved there must be
    // matched here.
    return {s.layout.kind,  s.layout.header_size, s.layout.file_size, entries_of(s.table),
            decode.decoded, decode.width,         decode.height};
}

// Counts the bytes in which the files differ, and the first of them.
void compare_bytes(ByteSource& a, ByteSource& b, FileDiff& diff) {
    const std::int64_t common = std::min(a.size(), b.size());
    constexpr std::int64_t kChunk = 1 << 20;
    std::vector<std::uint8_t> a_part;
    for (std::int64_t at = 0; at < common; at += kChunk) {
        const std::int64_t length = std::min(kChunk, common - at);
        const auto read_a = a.read(at, length);
        // A's part is copied so that it stays intact whatever the read from B does, even if both
        // references name one source.
        a_part.assign(read_a.begin(), read_a.end());
        const auto b_part = b.read(at, length);
        const std::size_t n = std::min(a_part.size(), b_part.size());
        // Equal chunks are passed over at once; only a chunk with a difference is walked byte by
        // byte.
        if (std::memcmp(a_part.data(), b_part.data(), n) == 0) continue;
        for (std::size_t i = 0; i < n; ++i) {
            if (a_part[i] == b_part[i]) continue;
            if (diff.first_other_byte < 0)
                diff.first_other_byte = at + static_cast<std::int64_t>(i);
            ++diff.other_bytes;
        }
    }
    // The longer file's tail counts as differing. For 1,000 and 1,010 bytes with equal beginnings,
    // the first difference is at 1,000 and the count is 10.
    if (a.size() != b.size()) {
        if (diff.first_other_byte < 0) diff.first_other_byte = common;
        diff.other_bytes += std::max(a.size(), b.size()) - common;
    }
}

}  // namespace

// File sizes are not compared here: a different length reaches the result through other_bytes.
bool FileDiff::same() const {
    return !headers_differ() && fields.empty() && regions.empty() && palette.empty() &&
           a.table_entries == b.table_entries && a.picture == b.picture && !sizes_differ() &&
           pixels.differing == 0 && other_bytes == 0;
}

FileDiff diff_files(ByteSource& a, ByteSource& b, std::size_t limit,
                    const DiffRowObserver& observer) {
    const Structure sa = read_structure(a);
    const Structure sb = read_structure(b);
    FileDiff diff;
    diff.fields = compare_fields(sa, sb);
    diff.regions = compare_regions(sa.map, sb.map);
    diff.palette = compare_tables(sa.table, sb.table);

    PixelDiffTally tally(limit);
    std::vector<std::uint8_t> differs;
    const PairedDecode paired = decode_row_pairs(a, b, [&](const RowPair& pair) {
        // One flag per pixel of the row; without an observer the vector stays empty.
        if (observer) differs.resize(pair.a_defined.size());
        tally.add_row(pair.y, pair.a_rgba, pair.a_defined, pair.b_rgba, pair.b_defined, differs);
        if (observer) observer(pair.y, pair.a_rgba, differs);
    });
    diff.a = side_of(sa, paired.a);
    diff.b = side_of(sb, paired.b);
    diff.common_width = paired.width;
    diff.common_height = paired.height;
    diff.pixels = tally.result();
    diff.other_bytes = 0;
    // other_bytes must still be 0 here, or same() could not tell that everything else agrees.
    if (diff.same()) compare_bytes(a, b, diff);
    return diff;
}

}  // namespace pelscan
