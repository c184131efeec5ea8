#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "bitmap/files/byte_source.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "reports/byte_map.hpp"
#include "reports/listed_colour_table.hpp"
#include "reports/pixel_diff.hpp"

namespace pelscan {

// A header field's value as the field listing gives it: a number, bfType as
// text, or nothing where the file has no such field or ends inside it.
using FieldValue = std::variant<std::monostate, std::int64_t, std::string>;

struct FieldChange {
    std::string name;         // the format's own name (bfSize, biBitCount, bV5RedMask, ...)
    std::int64_t offset = 0;  // from the start of the file
    FieldValue a;
    FieldValue b;
};

// A structure of the byte map that one file lacks, or that starts or ends
// elsewhere in the other; the n-th region of a kind goes with the n-th.
struct RegionChange {
    RegionKind kind;
    std::optional<Region> a;
    std::optional<Region> b;
};

struct PaletteChange {
    std::int64_t index = 0;
    ColourTableEntry a;
    ColourTableEntry b;
};

// What one file of the pair is.
struct DiffSide {
    HeaderKind kind = HeaderKind::unknown;
    std::uint32_t header_size = 0;
    std::int64_t file_size = 0;
    std::int64_t table_entries = 0;  // colour table entries the model reads
    bool picture = false;            // the file decodes to a picture
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// How two BMP files differ: their headers field by field, their byte maps,
// their colour tables entry by entry, and their pictures pixel by pixel as
// decoded colours (so an 8-bit file and its 24-bit copy can be pixel-equal).
struct FileDiff {
    DiffSide a;
    DiffSide b;
    std::vector<FieldChange> fields;  // A's fields in file order, then those only B has
    std::vector<RegionChange> regions;
    std::vector<PaletteChange> palette;  // the entries both tables have
    // The area both pictures have, from their top-left corners; 0 x 0 when
    // either file has no picture.
    std::int64_t common_width = 0;
    std::int64_t common_height = 0;
    PixelDiff pixels;
    // Bytes that differ though nothing above does (padding, gaps, trailing
    // bytes, a different length); counted only then. -1: none.
    std::int64_t other_bytes = 0;
    std::int64_t first_other_byte = -1;

    bool sizes_differ() const { return a.width != b.width || a.height != b.height; }
    bool headers_differ() const { return a.kind != b.kind || a.header_size != b.header_size; }
    // Nothing at all differs: the files are byte for byte the same.
    bool same() const;
};

// Called for each row of the common area: its y, A's colours (common width
// x 4) and a flag for each pixel, 1 where it differs.
using DiffRowObserver = std::function<void(std::int64_t y, std::span<const std::uint8_t> a_rgba,
                                           std::span<const std::uint8_t> differs)>;

// Compares two files read on demand, streaming their pixel rows (neither
// picture is held whole). `limit`: how many differing pixels to keep.
// Throws FileError when a file cannot be read.
FileDiff diff_files(ByteSource& a, ByteSource& b, std::size_t limit,
                    const DiffRowObserver& observer = {});

}  // namespace pelscan
