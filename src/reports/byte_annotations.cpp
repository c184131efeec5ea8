/*
 * Explains a range of a bitmap's bytes: which region, header field, colour entry or pixels they
 * belong to, and which announced parts lie past the end of the file. The constructor works out
 * what kind of picture the layout describes, and annotate() and missing() then build
 * ByteAnnotation records from it without changing the annotator. append_annotation_text turns one
 * record into text. Byte ranges are half-open, while the first and last of entries and pixels are
 * both inclusive. Field records point into the annotator's field list, so they must not outlive
 * it.
 */
#include "reports/byte_annotations.hpp"

#include <algorithm>
#include <variant>

#include "bitmap/format/picture_layout.hpp"
#include "bitmap/text/text_format.hpp"
#include "reports/pixel_data_extent.hpp"

namespace pelscan {

namespace {

bool plain_bit_count(std::int64_t bits) {
    return uncompressed_pixel_form(static_cast<int>(bits)) != PixelForm::none;
}

// Regions whose bytes are annotated field by field; an ICC profile's fields
// are there when the caller lists them (icc_profile_fields).
bool header_region(RegionKind kind) {
    return kind == RegionKind::file_header || kind == RegionKind::info_header ||
           kind == RegionKind::bit_masks || kind == RegionKind::icc_profile;
}

// The decoded picture's codes, when `region` holds them.
bool coded_picture(const PixelByteMap* pixels, const Region& region) {
    // The byte map describes one picture, so it is used only for the region that starts at that
    // picture's own pixel offset.
    return pixels != nullptr && pixels->image().decoded && !pixels->image().rle_origins.empty() &&
           pixels->image().layout.pixel_offset == region.start;
}

}  // namespace

ByteAnnotator::ByteAnnotator(const BmpLayout& layout, const ByteMap& map,
                             const HeaderFieldList& fields, const PixelByteMap* pixels)
    : layout_(layout), map_(map), fields_(fields), pixels_(pixels) {
    // The furthest end of any field lets add_regions skip the field scan for ranges that begin
    // beyond it.
    for (const HeaderFieldEntry& field : fields_.fields) {
        fields_end_ = std::max(fields_end_, field.offset + field.size);
    }
    picture_ = !reads_array_header(layout);
    // The positive stride matters beyond the test for plain rows: add_plain_pixels divides by it.
    plain_rows_ = picture_ && has_uncompressed_rows(layout) && plain_bit_count(layout.bit_count) &&
                  layout.stride > 0 && layout.width > 0 && layout.rows > 0;
}

// Entries and pixel rows are counted in the picture's own structures only: an
// OS/2 bitmap array maps every element's, each placed by its own headers.
bool ByteAnnotator::pictures_table(const Region& region) const {
    // The test of the entry size also protects the divisions in add_regions.
    return picture_ && region.start == layout_.table_offset && layout_.entry_size > 0;
}

bool ByteAnnotator::pictures_pixels(const Region& region) const {
    return picture_ && region.start == layout_.pixel_offset;
}

void ByteAnnotator::annotate(std::int64_t offset, std::int64_t length,
                             std::vector<ByteAnnotation>& out) const {
    out.clear();
    const std::int64_t start = std::max<std::int64_t>(offset, 0);
    if (start >= map_.size || length <= 0) return;
    // The length is cut to what is left before it is added, so a huge length cannot overflow: with
    // size 100 and start 90, any length above 10 gives end 100.
    const std::int64_t end = std::min(map_.size, start + std::min(length, map_.size - start));
    add_regions(start, end, out);
    for (const Overlap& overlap : map_.overlaps) {
        // Ranges that merely touch do not count, since an end is the first byte after its range.
        if (overlap.start >= end || overlap.end <= start) continue;
        ByteAnnotation a;
        a.kind = AnnotationKind::overlap;
        a.region = overlap.first;
        a.other = overlap.second;
        a.start = overlap.start;
        a.end = overlap.end;
        out.push_back(a);
    }
}

void ByteAnnotator::add_regions(std::int64_t start, std::int64_t end,
                                std::vector<ByteAnnotation>& out) const {
    for (const Region& region : map_.regions) {
        if (region.start >= end || region.end <= start) continue;
        const std::int64_t from = std::max(start, region.start);
        const std::int64_t to = std::min(end, region.end);
        // One line serves all the entries the range touches. Its start and end are those of the
        // whole table; only first and last follow the range.
        if (region.kind == RegionKind::colour_table && pictures_table(region)) {
            ByteAnnotation a;
            a.kind = AnnotationKind::colour_entries;
            a.region = region.kind;
            a.start = region.start;
            a.end = region.end;
            // With the table at 54 and 4-byte entries, bytes 60..69 give first = 6 / 4 = 1 and
            // last = 15 / 4 = 3. The - 1 below is there because `to` is exclusive; without it a
            // range ending on an entry boundary would name one entry too many.
            a.first = (from - layout_.table_offset) / layout_.entry_size;
            a.last = (to - 1 - layout_.table_offset) / layout_.entry_size;
            out.push_back(a);
            continue;
        }
        // Remembers whether the pixel helpers add anything. A range that holds only row padding
        // adds nothing and falls through to the plain region line, so its bytes are still
        // explained.
        const std::size_t before = out.size();
        if (region.kind == RegionKind::pixels && pictures_pixels(region)) {
            if (plain_rows_) add_plain_pixels(from, to, out);
            if (coded_picture(pixels_, region)) add_coded_pixels(from, to, out);
            if (out.size() > before) continue;
        }
        ByteAnnotation a;
        a.region = region.kind;
        a.start = region.start;
        a.end = region.end;
        out.push_back(a);
        if (!header_region(region.kind) || start >= fields_end_) continue;
        for (const HeaderFieldEntry& field : fields_.fields) {
            // A field belongs to the region that holds its first byte, so it is listed once even
            // if it reaches into the next region, as long as regions do not overlap. Missing
            // fields are left to missing().
            const bool here = field.offset >= region.start && field.offset < region.end;
            if (!here || field.missing || field.offset >= end ||
                field.offset + field.size <= start) {
                continue;
            }
            ByteAnnotation f;
            f.kind = AnnotationKind::field;
            f.start = field.offset;
            f.end = field.offset + field.size;
            // A pointer to the list's own entry, not a copy; append_annotation_text reads the name
            // and value through it.
            f.field = &field;
            out.push_back(f);
        }
    }
}

namespace {

// value / bits for the bit counts of plain rows, without a division where it can be helped.
std::int64_t over_bits(std::int64_t value, std::int64_t bits) {
    // Shifts match the division because the values passed in are never negative. 24 is no power of
    // two and keeps a real division. The default serves 32 bits, so a new plain bit count needs a
    // case of its own here or it would be divided by 32.
    switch (bits) {
        case 1:
            return value;
        case 2:
            return value >> 1;
        case 4:
            return value >> 2;
        case 8:
            return value >> 3;
        case 16:
            return value >> 4;
        case 24:
            return value / 24;
        case 64:
            return value >> 6;
        default:
            return value >> 5;
    }
}

}  // namespace

// Plain rows: which stored rows the bytes fall in, and which pixels of each.
void ByteAnnotator::add_plain_pixels(std::int64_t start, std::int64_t end,
                                     std::vector<ByteAnnotation>& out) const {
    const std::int64_t stride = layout_.stride;
    const std::int64_t bits = layout_.bit_count;
    // Bytes before the first row hold none of its pixels.
    std::int64_t stored = (std::max(start, layout_.pixel_offset) - layout_.pixel_offset) / stride;
    // `stored` counts rows in file order. The loop stops at the last row as well as at the end of
    // the range, since the region may be longer than the rows.
    for (std::int64_t row_start = layout_.pixel_offset + stored * stride;
         row_start < end && stored < layout_.rows; row_start += stride, ++stored) {
        // Both bytes are counted from the start of the row, and last_byte is inclusive.
        const std::int64_t first_byte = std::max(start, row_start) - row_start;
        const std::int64_t last_byte = std::min(end, row_start + stride) - 1 - row_start;
        // The first bit of the first byte picks the first pixel, and the last bit of the last byte
        // picks the last. In 24-bit rows bytes 2..3 give 16 / 24 = 0 and 31 / 24 = 1; in 4-bit
        // rows byte 5 gives pixels 10 and 11.
        const std::int64_t first = over_bits(first_byte * 8, bits);
        if (first >= layout_.width) continue;  // padding
        ByteAnnotation a;
        a.kind = AnnotationKind::pixels;
        a.region = RegionKind::pixels;
        // Bottom-up files store the lowest row first: of 64 rows, stored row 0 is picture row 63.
        a.row = layout_.top_down ? stored : layout_.rows - 1 - stored;
        a.first = first;
        // Cuts off padding that shares the range with pixels. For 10 pixels of 24 bits in a stride
        // of 32, bytes 28..31 give 255 / 24 = 10, which is cut to 9.
        a.last = std::min(over_bits((last_byte + 1) * 8 - 1, bits), layout_.width - 1);
        out.push_back(a);
    }
}

// Run-length and Huffman 1D pixels: what each byte made, one line per picture row.
void ByteAnnotator::add_coded_pixels(std::int64_t start, std::int64_t end,
                                     std::vector<ByteAnnotation>& out) const {
    // Only lines added by this call are merged. `out` may already hold lines of earlier regions,
    // whose row could match by chance.
    const std::size_t base = out.size();
    for (std::int64_t offset = start; offset < end; ++offset) {
        for (const PixelRun& run : pixels_of_byte(*pixels_, offset)) {
            const auto same_row =
                std::find_if(out.begin() + static_cast<std::ptrdiff_t>(base), out.end(),
                             [&](const ByteAnnotation& a) { return a.row == run.y; });
            if (same_row != out.end()) {
                // The line is widened to cover both runs and whatever lies between them: x 2..4
                // and 8..9 become 2..9.
                same_row->first = std::min(same_row->first, run.x);
                same_row->last = std::max(same_row->last, run.x + run.count - 1);
                continue;
            }
            ByteAnnotation a;
            a.kind = AnnotationKind::pixels;
            a.region = RegionKind::pixels;
            a.row = run.y;
            a.first = run.x;
            a.last = run.x + run.count - 1;
            out.push_back(a);
        }
    }
}

}  // namespace pelscan

namespace pelscan {

namespace {

ByteAnnotation missing_part(RegionKind kind, std::int64_t start, std::int64_t end) {
    ByteAnnotation a;
    a.kind = AnnotationKind::missing;
    a.region = kind;
    a.start = start;
    a.end = end;
    return a;
}

// The colour table entries the header announces that do not wholly lie in the file.
void add_missing_entries(const BmpLayout& layout, std::vector<ByteAnnotation>& out) {
    const std::int64_t declared = layout.table_entries_declared;
    if (layout.entry_size <= 0 || declared <= 0) return;
    // An offset past the end of the file leaves no room rather than a negative one. With the table
    // at 54, 4-byte entries, 256 declared and a file of 100 bytes, room is 46 and 11 entries are
    // whole, so 11..255 are reported.
    const std::int64_t room = std::max<std::int64_t>(layout.file_size - layout.table_offset, 0);
    const std::int64_t whole = room / layout.entry_size;
    if (whole >= declared) return;
    ByteAnnotation a;
    a.kind = AnnotationKind::missing_entries;
    a.region = RegionKind::colour_table;
    // The byte range starts at the end of the file, although the first entry reported may begin
    // before it: in that example entry 11 starts at byte 98, while the range is 100 up to 1078.
    a.start = std::max(layout.table_offset, layout.file_size);
    a.end = layout.table_offset + declared * layout.entry_size;
    a.first = whole;
    a.last = declared - 1;
    out.push_back(a);
}

// Pixels past the end, and codes that stop without their end code.
void add_missing_pixels(std::span<const std::uint8_t> bytes, const BmpLayout& layout,
                        const PixelByteMap* pixels, std::vector<ByteAnnotation>& out) {
    const std::int64_t size = layout.file_size;
    const std::int64_t end = pixel_data_end(bytes, layout);
    if (end > size)
        out.push_back(missing_part(RegionKind::pixels, std::max(size, layout.pixel_offset), end));
    bool end_code_missing = false;
    const PixelForm codes = run_length_form(layout);
    // The codes are scanned only when at least one of their bytes lies in the file.
    if (codes != PixelForm::none && layout.pixel_offset < size) {
        end_code_missing =
            !rle_stream_extent(bytes, layout.pixel_offset, pixel_form_traits(codes)).has_end_code;
    }
    // For Huffman pixels the answer comes from the faults the decoder recorded, so without a byte
    // map a missing end code goes unreported.
    if (pixels != nullptr &&
        pixel_form_traits(pixels->image().form).coding == PixelCoding::huffman) {
        end_code_missing = pixels->image().faults.has(DecodeFaultKind::huffman_end_missing);
    }
    if (end_code_missing) {
        ByteAnnotation a;
        a.kind = AnnotationKind::end_code_missing;
        a.region = RegionKind::pixels;
        // An empty range at the end of the file: the place where the code was expected, with no
        // length known for it.
        a.start = size;
        a.end = size;
        out.push_back(a);
    }
}

}  // namespace

// Every part is tested against the file size by itself, so a file cut early can give several
// lines, and a header cut short is listed both as a region and by its missing fields.
std::vector<ByteAnnotation> ByteAnnotator::missing(std::span<const std::uint8_t> bytes) const {
    std::vector<ByteAnnotation> out;
    const std::int64_t size = layout_.file_size;
    if (size < bmp::kFileHeaderSize) {
        out.push_back(missing_part(RegionKind::file_header, size, bmp::kFileHeaderSize));
    }
    // The start is never below the file header's size. A file that ends inside the file header
    // thus gets two ranges that meet but do not overlap.
    if (picture_ && layout_.header_end > size && layout_.header_size > 0) {
        out.push_back(missing_part(RegionKind::info_header,
                                   std::max<std::int64_t>(size, bmp::kFileHeaderSize),
                                   layout_.header_end));
    }
    for (const HeaderFieldEntry& field : fields_.fields) {
        if (!field.missing) continue;
        ByteAnnotation a;
        a.kind = AnnotationKind::missing_field;
        a.start = field.offset;
        a.end = field.offset + field.size;
        a.field = &field;
        out.push_back(a);
    }
    // The parts below are placed by values read from the headers. Without a complete file header
    // and a known header kind those values place nothing, so the list ends here.
    if (!picture_ || !layout_.file_header_complete || layout_.kind == HeaderKind::unknown) {
        return out;
    }
    const std::int64_t masks_end = layout_.masks_offset + layout_.masks_size;
    if (layout_.mask_source == MaskSource::after_header && masks_end > size) {
        out.push_back(
            missing_part(RegionKind::bit_masks, std::max(size, layout_.masks_offset), masks_end));
    }
    add_missing_entries(layout_, out);
    add_missing_pixels(bytes, layout_, pixels_, out);
    // Only a V5 header has profile fields, and they count only when the colour space type says
    // that a profile is embedded or linked.
    const bool profile =
        layout_.kind == HeaderKind::v5 &&
        (layout_.cs_type == bmp::kCsProfileEmbedded || layout_.cs_type == bmp::kCsProfileLinked);
    // The profile offset is counted from the start of the info header, not of the file: with the
    // 14-byte file header, an offset of 1000 means byte 1014.
    const std::int64_t profile_start = bmp::kFileHeaderSize + layout_.profile_data;
    const std::int64_t profile_end = profile_start + layout_.profile_size;
    if (profile && layout_.profile_size > 0 && profile_end > size) {
        out.push_back(
            missing_part(RegionKind::icc_profile, std::max(size, profile_start), profile_end));
    }
    return out;
}

// Takes the furthest end among headers, masks, profile, colour table and the head of the pixels.
// Gaps before that end are therefore included, and trailing bytes never extend it.
std::int64_t default_dump_end(const BmpLayout& layout, const ByteMap& map) {
    std::int64_t end = 0;
    for (const Region& region : map.regions) {
        if (header_region(region.kind) || region.kind == RegionKind::colour_table) {
            end = std::max(end, region.end);
        }
        if (region.kind != RegionKind::pixels) continue;
        // The first rows of pixels: four plain rows, or the first codes; at most 512 bytes.
        const bool plain = has_uncompressed_rows(layout) && layout.stride > 0;
        // A stride of 100 with 480 rows gives 400 bytes; a stride of 192 would give 768 and is
        // held to 512. The limit also bounds a single very wide row.
        const std::int64_t head =
            plain ? std::min<std::int64_t>(layout.stride * std::min<std::int64_t>(layout.rows, 4),
                                           512)
                  : 64;
        end = std::max(end, std::min(region.end, region.start + head));
    }
    return std::min(end, map.size);
}

// The switch has no default, and the trailing kind leaves it for the final return, so every path
// yields a name.
std::string_view region_text_name(RegionKind kind) {
    switch (kind) {
        case RegionKind::file_header:
            return "file header";
        case RegionKind::info_header:
            return "info header";
        case RegionKind::bit_masks:
            return "bit masks";
        case RegionKind::colour_table:
            return "colour table";
        case RegionKind::gap:
            return "gap";
        case RegionKind::pixels:
            return "pixels";
        case RegionKind::icc_profile:
            return "ICC profile";
        case RegionKind::array_header:
            return "array header";
        case RegionKind::trailing:
            break;
    }
    return "trailing bytes";
}

namespace {

// "12..15", or "12" for one.
void append_span(std::string& out, std::int64_t first, std::int64_t last) {
    append_decimal(out, first);
    if (last == first) return;
    out += "..";
    append_decimal(out, last);
}

// "@54..69 (16 bytes)"
void append_bytes(std::string& out, std::int64_t start, std::int64_t end) {
    // Takes an exclusive end and prints an inclusive one, so the range must hold at least one
    // byte.
    out += '@';
    append_span(out, start, end - 1);
    out += " (";
    append_decimal(out, end - start);
    out += end - start == 1 ? " byte)" : " bytes)";
}

void append_field(std::string& out, const HeaderFieldEntry& field) {
    out += field.name;
    out += " @";
    append_decimal(out, field.offset);
    out += " = ";
    // A value that is neither a number nor text prints nothing after the equals sign.
    if (const auto* number = std::get_if<std::int64_t>(&field.value)) {
        append_decimal(out, *number);
    } else if (const auto* text = std::get_if<std::string>(&field.value)) {
        out += *text;
    }
    if (field.meaning) out += " (" + *field.meaning + ")";
}

// "pixels row 63 x 0..15"
void append_pixels(std::string& out, const ByteAnnotation& a) {
    out += "pixels row ";
    append_decimal(out, a.row);
    out += " x ";
    append_span(out, a.first, a.last);
}

}  // namespace

// Appends to `out` without clearing it and adds no line break, so a caller can build a longer text
// from several records. The two field kinds read through a.field, which must still point to a live
// entry.
void append_annotation_text(std::string& out, const ByteAnnotation& a, std::int64_t file_size) {
    constexpr std::string_view past_end = ", past the end of the file";
    switch (a.kind) {
        case AnnotationKind::region:
            out += region_text_name(a.region);
            out += ' ';
            append_bytes(out, a.start, a.end);
            return;
        case AnnotationKind::field:
            append_field(out, *a.field);
            return;
        case AnnotationKind::colour_entries:
            out += "colour table [";
            append_span(out, a.first, a.last);
            out += ']';
            return;
        case AnnotationKind::pixels:
            append_pixels(out, a);
            return;
        case AnnotationKind::overlap:
            out += "overlap: ";
            out += region_text_name(a.region);
            out += " + ";
            out += region_text_name(a.other);
            out += ' ';
            append_bytes(out, a.start, a.end);
            return;
        case AnnotationKind::missing:
            out += "missing: ";
            out += region_text_name(a.region);
            out += ' ';
            append_bytes(out, a.start, a.end);
            out += past_end;
            return;
        case AnnotationKind::missing_field:
            out += "missing: " + a.field->name + " @";
            append_span(out, a.start, a.end - 1);
            out += past_end;
            return;
        case AnnotationKind::missing_entries:
            out += "missing: colour table [";
            append_span(out, a.first, a.last);
            out += ']';
            out += past_end;
            return;
        case AnnotationKind::end_code_missing:
            out += "missing: the end code; the pixel codes run to the end of the file";
            return;
        // The cut-range note is written after the switch and is the one text that uses file_size.
        case AnnotationKind::range_cut:
            break;
    }
    out += "note: the range is cut at the end of the file (";
    append_decimal(out, file_size);
    out += file_size == 1 ? " byte)" : " bytes)";
}

}  // namespace pelscan
