#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap/decoding/pixel_byte_map.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "reports/byte_map.hpp"
#include "reports/header_fields.hpp"

namespace pelscan {

enum class AnnotationKind {
    region,            // a region of the byte map (not the colour table, see entries)
    field,             // a header field, with its value
    colour_entries,    // entries first..last of the colour table
    pixels,            // pixels first..last of picture row `row` (top row 0)
    overlap,           // bytes two structures both claim
    missing,           // a structure, or its part, that the headers put past the end of the file
    missing_field,     // a header field past the end of the file
    missing_entries,   // colour table entries first..last past the end of the file
    end_code_missing,  // run-length or Huffman codes that stop without their end code
    range_cut,         // the range asked for runs past the end of the file
};

// What a stretch of the file holds, one fact each.
struct ByteAnnotation {
    AnnotationKind kind = AnnotationKind::region;
    RegionKind region = RegionKind::gap;  // region, overlap (first), missing
    RegionKind other = RegionKind::gap;   // overlap (second)
    std::int64_t start = 0;  // bytes [start, end) of a region, field, overlap or missing part
    std::int64_t end = 0;
    std::int64_t row = 0;    // pixels
    std::int64_t first = 0;  // colour entries or pixels, inclusive
    std::int64_t last = 0;
    const HeaderFieldEntry* field = nullptr;  // field, missing_field
};

// Annotates stretches of one file from its model: the byte map, the header
// fields and, for run-length and Huffman 1D pictures, the decoded picture's
// byte -> pixel map. Plain pixel rows are found by arithmetic on the layout,
// which is the shown picture's (read_picture_layout): pixel rows and colour
// entries are named in its structures only, and never from a layout read over
// an OS/2 bitmap array's header. Holds references to everything it is given.
class ByteAnnotator {
  public:
    ByteAnnotator(const BmpLayout& layout, const ByteMap& map, const HeaderFieldList& fields,
                  const PixelByteMap* pixels);

    // The regions, fields, colour entries, pixels and overlaps that the
    // bytes [offset, offset + length) touch, in that order, into `out`
    // (cleared first). Bytes past the end of the file touch nothing.
    void annotate(std::int64_t offset, std::int64_t length, std::vector<ByteAnnotation>& out) const;

    // What the headers place past the end of the file; empty for a whole file.
    std::vector<ByteAnnotation> missing(std::span<const std::uint8_t> bytes) const;

  private:
    bool pictures_table(const Region& region) const;
    bool pictures_pixels(const Region& region) const;
    void add_regions(std::int64_t start, std::int64_t end, std::vector<ByteAnnotation>& out) const;
    void add_plain_pixels(std::int64_t start, std::int64_t end,
                          std::vector<ByteAnnotation>& out) const;
    void add_coded_pixels(std::int64_t start, std::int64_t end,
                          std::vector<ByteAnnotation>& out) const;

    const BmpLayout& layout_;
    const ByteMap& map_;
    const HeaderFieldList& fields_;
    const PixelByteMap* pixels_;
    std::int64_t fields_end_ = 0;  // no field reaches past here
    bool picture_ = false;         // the layout is a picture's, not an array header's
    bool plain_rows_ = false;      // pixel rows by arithmetic
};

// Where a dump that is given no length ends: after the headers, the bit
// masks, the colour table and the first rows of pixels, never past the file.
std::int64_t default_dump_end(const BmpLayout& layout, const ByteMap& map);

// "file header", "colour table", ...: region names as the dump's text gives them.
std::string_view region_text_name(RegionKind kind);

// One annotation as a line of the dump's text, without indent or line break:
// "bfSize @2 = 70", "colour table [12..15]", "pixels row 63 x 0..15", ...
void append_annotation_text(std::string& out, const ByteAnnotation& annotation,
                            std::int64_t file_size);

}  // namespace pelscan
