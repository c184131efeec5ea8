// Feeds any bytes to the header reader and the colour table listing, to the
// in-memory pieces the commands build on (pixel rows, frequency count, grey),
// to the file reports (fields, byte map, check) and to the colour space with
// its ICC profile, checking what each promises about the bytes it may touch.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bitmap/decoding/srgb_conversion.hpp"
#include "bitmap/format/bitmap_header_info.hpp"
#include "bitmap/format/bmp_format.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/colour_table_span.hpp"
#include "bitmap/format/pixel_index_view.hpp"
#include "bitmap/format/pixel_rows.hpp"
#include "conversions/grey_palette.hpp"
#include "reports/byte_map.hpp"
#include "reports/check_report.hpp"
#include "reports/colour_space_report.hpp"
#include "reports/colour_table_listing.hpp"
#include "reports/header_fields.hpp"
#include "reports/icc_profile_fields.hpp"
#include "reports/index_frequency.hpp"
#include "scratch_folder.hpp"
#include "texts/messages.hpp"

namespace {

using namespace pelscan;

// Aborting turns a broken promise into a crash that the fuzzer records together with its input,
// and unlike assert it stays active in builds with NDEBUG.
void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// Comparing length with size - offset, instead of adding offset and length, cannot overflow once
// the earlier tests have passed. Offset 54 with length 1024 just fits 1078 bytes; an empty range
// at the very end also passes.
bool inside(std::int64_t offset, std::int64_t length, std::size_t size) {
    return offset >= 0 && length >= 0 && offset <= static_cast<std::int64_t>(size) &&
           length <= static_cast<std::int64_t>(size) - offset;
}

// Counts separators plus one, so an empty text is one line and a text ending in CR LF would count
// an extra empty line.
std::size_t line_count(const std::string& listing) {
    std::size_t lines = 1;
    for (std::size_t at = listing.find("\r\n"); at != std::string::npos;
         at = listing.find("\r\n", at + 2)) {
        ++lines;
    }
    return lines;
}

// Works out from the headers which kind of answer the listing must be, a fixed message or a table,
// and then checks the table's length. The core header branch returns before span is looked at.
void check_listing(const std::string& listing, const BitmapHeaderInfo& info,
                   const std::optional<ColourTableSpan>& span,
                   std::span<const std::uint8_t> bytes) {
    // With a 12-byte header the headers end at byte 26, so the biBitCount position at byte 28
    // already holds other data; the layout's bit count is used instead.
    const int bits = info.biBitCount();
    // A 12-byte core header with a table is listed by its own bit count.
    const int core_bits = info.biSize() == 12 ? read_bmp_layout(bytes).bit_count : 0;
    if (core_bits == 1 || core_bits == 4 || core_bits == 8) {
        if (listing == messages::kUnreadableColourTable) return;
        // Takes off the title and the column line. A one-line text would wrap around to a huge
        // count, which the upper bound below rejects.
        const std::size_t entries = line_count(listing) - 2;
        require(entries >= 1 && entries <= (std::size_t{1} << core_bits), "core table length");
        // The entry count comes from the listing itself, so this proves that the lines shown were
        // backed by bytes in the file: 256 entries of 3 bytes from offset 26 need at least 794
        // bytes.
        require(
            inside(bmp::kFileHeaderSize + bmp::kCoreHeaderSize,
                   static_cast<std::int64_t>(entries) * bmp::kCoreColourEntrySize, bytes.size()),
            "core table inside the file");
        return;
    }
    if (bits == 24) {
        require(listing == messages::kNoColourTable, "24-bit listing");
    } else if (bits != 1 && bits != 4 && bits != 8) {
        require(listing == messages::kListingError, "listing of a bit count without a table");
    } else if (!span) {
        require(listing == messages::kUnreadableColourTable, "listing of an unreadable table");
    } else {
        // Title, column line, then one 22-character line per entry, CR LF between lines.
        require(line_count(listing) == 2 + static_cast<std::size_t>(span->entries),
                "listing line count");
        // A 4-bit picture may list at most 16 entries, hence 18 lines.
        require(span->entries <= (std::int64_t{1} << bits), "table longer than 2^bits");
    }
}

// The file reports: fields where the bytes are, a byte map that covers
// the file and stays inside it, findings that point into it.
void check_file_reports(std::span<const std::uint8_t> bytes) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    const BmpLayout layout = read_bmp_layout(bytes);

    for (const HeaderFieldEntry& field : list_header_fields(bytes, layout).fields) {
        const bool in_file = inside(field.offset, field.size, bytes.size());
        // A field cut by the end of the file counts as missing too, since inside() wants its whole
        // length.
        require(field.missing != in_file, "a field is missing exactly when it is past the end");
        require(field.missing == field.raw.empty(), "raw bytes exactly for fields in the file");
        require(
            field.raw.size() == (field.missing ? 0 : static_cast<std::size_t>(field.size) * 3 - 1),
            "two hex digits per byte");
    }

    const ByteMap map = map_bytes(bytes, layout);
    require(map.size == size, "map of the whole file");
    // covered is the furthest end reached so far. Regions may overlap, but one starting beyond
    // covered would leave a gap: after 0 to 14, a start at 20 fails.
    std::int64_t covered = 0;
    std::int64_t last_start = 0;
    for (const Region& region : map.regions) {
        require(region.start >= last_start, "regions sorted by start");
        require(region.start < region.end, "no empty region");
        require(region.start <= covered, "no hole between regions");
        require(region.end <= size, "region inside the file");
        last_start = region.start;
        // A region nested in an earlier one can end sooner, so the maximum keeps covered from
        // moving back.
        covered = std::max(covered, region.end);
    }
    // For an empty file both sides are 0, and the checks in the loop then allow no region at all.
    require(covered == size, "regions reach the end of the file");
    for (const Overlap& overlap : map.overlaps) {
        require(overlap.start < overlap.end && overlap.start >= 0 && overlap.end <= size,
                "overlap inside the file");
    }

    const CheckReport report = check_bmp(bytes);
    for (const Finding& finding : report.findings) {
        // An offset of -1 stands for a finding without a place in the file; for an empty input it
        // is the only value that passes.
        require(finding.offset == -1 || (finding.offset >= 0 && finding.offset < size),
                "finding inside the file");
    }
    require(!report.has(FindingCode::cannot_read), "bytes in memory can always be read");
}

}  // namespace

// The colour space and its profile: every profile field inside the profile and
// the file; a conversion, where one is made, converts.
void check_colour_space(std::span<const std::uint8_t> bytes, const BmpLayout& layout) {
    const ColourSpaceReport report = read_colour_space_report(bytes, layout);
    // The returned lines are dropped; the call is here so that building them also runs on
    // arbitrary input.
    colour_space_lines(report);
    const ProfilePlace& place = report.space.profile;
    for (const HeaderFieldEntry& field : icc_profile_fields(bytes, report.space)) {
        require(
            field.offset >= place.offset && field.offset + field.size <= place.offset + place.size,
            "profile fields inside the profile");
    }
    SpanSource source(bytes);
    if (const auto conversion = srgb_conversion_for(source, layout)) {
        // Two RGBA pixels, one opaque black and one with alpha 0, so both alpha extremes must come
        // through the conversion unchanged at bytes 3 and 7.
        std::uint8_t rgba[8] = {0, 0, 0, 255, 255, 128, 7, 0};
        conversion->convert(rgba, 2);
        require(rgba[3] == 255 && rgba[7] == 0, "alpha kept");
    }
}

// libFuzzer calls this once per input. The data must not be modified, so the grey step further
// down works on a copy.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    check_file_reports(bytes);
    const BmpLayout layout = read_bmp_layout(bytes);
    check_colour_space(bytes, layout);
    const BitmapHeaderInfo info = read_bitmap_header(layout);
    for (std::size_t i = 0; i < kHeaderFields.size(); ++i) {
        const bmp::FieldSpot spot = kHeaderFields[i].spot;
        // In a 20-byte input biSize (bytes 14 to 17) has a text, while biWidth (bytes 18 to 21) is
        // cut and must show none.
        const bool present = static_cast<std::size_t>(spot.offset + spot.size) <= size;
        require(present != header_field_text(info, i).empty(),
                "a field text exists exactly when its bytes do");
    }

    // The listing reads the table from the file, as the command does.
    const std::string path = fuzzing::scratch_folder() + "/input.bmp";
    {
        // Truncating removes the tail of a longer earlier input, and the enclosing block closes
        // the stream so that the bytes are flushed before the listing opens the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    const std::optional<ColourTableSpan> span = header_colour_table_span(layout);
    if (span) {
        require(inside(span->offset, span->entries * bmp::kColourEntrySize, size),
                "table inside the file");
        require(span->offset >= bmp::kHeadersSize, "table after the headers");
    }
    const std::string listing = list_colour_table(path, layout);
    check_listing(listing, info, span, bytes);

    // Pixel rows: wholly inside the file when described at all.
    if (const std::optional<PixelRows> rows = header_pixel_rows(layout)) {
        require(rows->offset >= bmp::kHeadersSize && rows->width > 0 && rows->rows > 0,
                "row shape");
        // Rows are padded to 4 bytes: five 24-bit pixels take 15 bytes and a stride of 16.
        require(rows->stride % 4 == 0 && rows->stride >= rows->row_bytes, "row stride");
        // Dividing the space left by the stride avoids a product that could overflow. With offset
        // 54, stride 16 and 134 bytes, at most 5 rows fit.
        require(rows->rows <= (static_cast<std::int64_t>(size) - rows->offset) / rows->stride,
                "rows inside the file");
    }
    if (const std::optional<PixelRows> rows = index_pixel_rows(layout)) {
        const IndexCounts counts = count_index_frequency(view_pixel_rows(bytes, *rows), nullptr);
        // The sum must include pixels whose index lies past the colour table, or it would fall
        // short of the picture's size.
        std::int64_t total = 0;
        for (const std::int64_t count : counts) total += count;
        require(total == rows->width * rows->rows, "counts add up to W x |H|");
    }

    // Grey: either changes nothing, or only the table / the pixel rows.
    std::vector<std::uint8_t> grey(bytes.begin(), bytes.end());
    if (grey_palette(grey, layout)) {
        // The half-open range first to end holds the bytes that grey may change. A colour table
        // takes precedence; the pixel rows are used only when there is none.
        std::int64_t first = 0;
        std::int64_t end = 0;
        if (span) {
            first = span->offset;
            end = span->offset + span->entries * bmp::kColourEntrySize;
        } else {
            const std::optional<PixelRows> rows = header_pixel_rows(layout);
            // This must come before rows is dereferenced below.
            require(rows.has_value() && (info.biBitCount() == 24 || info.biBitCount() == 32),
                    "grey without a table only for true colour rows");
            first = rows->offset;
            // The range counts whole strides, so row padding lies within it and is not compared.
            end = rows->offset + rows->stride * rows->rows;
        }
        for (std::size_t i = 0; i < size; ++i) {
            const auto at = static_cast<std::int64_t>(i);
            if (at < first || at >= end)
                require(grey[i] == data[i], "grey touched outside its bytes");
        }
    } else {
        // An empty input may come with null pointers, which memcmp must not be given even for a
        // length of 0.
        require(size == 0 || std::memcmp(grey.data(), data, size) == 0,
                "refused grey changed bytes");
    }
    return 0;
}
