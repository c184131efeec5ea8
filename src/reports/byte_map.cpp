/*
 * Builds a map in which each byte of the file falls in some region, starting from where the
 * headers place things. structures() gathers the claimed regions, from one layout or from the
 * elements of an OS/2 bitmap array. map_bytes then sorts them, lists the overlapping pairs and
 * fills the uncovered bytes with gaps and trailing bytes. Both the pairing and the filling rely on
 * that sort.
 */
#include "reports/byte_map.hpp"

#include <algorithm>

#include "bitmap/format/os2_bitmap_array.hpp"
#include "reports/pixel_data_extent.hpp"

namespace pelscan {

std::string_view region_kind_name(RegionKind kind) {
    switch (kind) {
        case RegionKind::file_header:
            return "file_header";
        case RegionKind::info_header:
            return "info_header";
        case RegionKind::bit_masks:
            return "bit_masks";
        case RegionKind::colour_table:
            return "colour_table";
        case RegionKind::gap:
            return "gap";
        case RegionKind::pixels:
            return "pixels";
        case RegionKind::icc_profile:
            return "icc_profile";
        case RegionKind::array_header:
            return "array_header";
        // Falls through to the return after the switch, so a value outside the enumerators also
        // gets a name.
        case RegionKind::trailing:
            break;
    }
    return "trailing";
}

namespace {

// The structures the headers describe, each cut at the end of the file; empty ones left out.
void add_structures(std::span<const std::uint8_t> bytes, const BmpLayout& layout,
                    std::vector<Region>& found) {
    const std::int64_t size = layout.file_size;
    const std::int64_t base = layout.base;
    // A structure starting at or past the end of the file has start >= end once cut, and is
    // dropped. In a 100-byte file a table at [54, 1078) becomes [54, 100).
    auto add = [&](RegionKind kind, std::int64_t start, std::int64_t end) {
        end = std::min(end, size);
        if (start >= 0 && start < end) found.push_back({kind, start, end});
    };
    add(RegionKind::file_header, base, base + bmp::kFileHeaderSize);
    if (!layout.file_header_complete) return;
    // A size field too small to cover itself still takes its own four bytes.
    const std::int64_t info = base + bmp::kFileHeaderSize;
    add(RegionKind::info_header, info,
        std::max<std::int64_t>(layout.header_end, info + bmp::info_header::biSize.size));
    if (layout.kind == HeaderKind::unknown) {
        // Without a known header nothing else can be placed but the pixels.
        add(RegionKind::pixels, layout.pixel_offset, size);
        return;
    }
    // Masks inside the header already belong to its region; adding them here would report a false
    // overlap.
    if (layout.mask_source == MaskSource::after_header) {
        add(RegionKind::bit_masks, layout.masks_offset, layout.masks_offset + layout.masks_size);
    }
    // At most 2^32 entries of 4 bytes.
    add(RegionKind::colour_table, layout.table_offset,
        layout.table_offset + layout.table_entries_declared * layout.entry_size);
    add(RegionKind::pixels, layout.pixel_offset, pixel_data_end(bytes, layout));
    const bool profile =
        layout.cs_type == bmp::kCsProfileEmbedded || layout.cs_type == bmp::kCsProfileLinked;
    // The profile offset counts from the information header: with base 0, an offset of 1000 gives
    // byte 1014.
    if (layout.kind == HeaderKind::v5 && profile) {
        const std::int64_t start = info + layout.profile_data;  // below 2^34
        add(RegionKind::icc_profile, start, start + layout.profile_size);
    }
}

std::vector<Region> structures(std::span<const std::uint8_t> bytes, const BmpLayout& layout) {
    std::vector<Region> found;
    if (!starts_os2_bitmap_array(bytes)) {
        add_structures(bytes, layout, found);
        return found;
    }
    const auto size = static_cast<std::int64_t>(bytes.size());
    for (const ArrayElement& element : read_os2_bitmap_array(bytes).elements) {
        found.push_back(
            {RegionKind::array_header, element.offset, element.offset + kArrayHeaderSize});
        // The array header stays listed, but a subspan starting past the end would be undefined.
        if (element.image_offset >= size) continue;
        const BmpLayout own =
            read_bmp_layout(bytes.subspan(static_cast<std::size_t>(element.image_offset)), size,
                            element.image_offset);
        add_structures(bytes, own, found);
    }
    return found;
}

// Comparing the kind last gives regions with equal bounds a fixed order, which std::sort alone
// does not promise.
bool earlier(const Region& a, const Region& b) {
    if (a.start != b.start) return a.start < b.start;
    if (a.end != b.end) return a.end < b.end;
    return a.kind < b.kind;
}

}  // namespace

ByteMap map_bytes(std::span<const std::uint8_t> bytes, const BmpLayout& layout) {
    ByteMap map;
    map.size = layout.file_size;
    std::vector<Region> found = structures(bytes, layout);
    std::sort(found.begin(), found.end(), earlier);

    // Ends are exclusive, so regions that merely touch do not overlap: [14, 54) and [50, 100)
    // share [50, 54), while [14, 54) and [54, 100) share nothing.
    for (std::size_t i = 0; i < found.size(); ++i) {
        for (std::size_t j = i + 1; j < found.size(); ++j) {
            const std::int64_t start = std::max(found[i].start, found[j].start);
            const std::int64_t end = std::min(found[i].end, found[j].end);
            if (start < end) map.overlaps.push_back({found[i].kind, found[j].kind, start, end});
        }
    }
    // The loops go by first region, not by shared bytes: [0, 100), [10, 40), [20, 30) and [50, 60)
    // yield starts 10, 20, 50, 20.
    std::sort(map.overlaps.begin(), map.overlaps.end(), [](const Overlap& a, const Overlap& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });

    // Fill what no structure covers: gaps between them, then the trailing bytes.
    std::int64_t covered = 0;
    for (const Region& region : found) {
        if (region.start > covered) map.regions.push_back({RegionKind::gap, covered, region.start});
        map.regions.push_back(region);
        // A region may end inside an earlier one. After [0, 100) and [10, 40), taking the last end
        // would invent a gap from 40.
        covered = std::max(covered, region.end);
    }
    if (covered < map.size) map.regions.push_back({RegionKind::trailing, covered, map.size});
    return map;
}

}  // namespace pelscan
