#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bitmap/decoding/alpha_census.hpp"
#include "bitmap/decoding/decode_fault.hpp"
#include "bitmap/files/byte_source.hpp"
#include "bitmap/files/large_array.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/os2_bitmap_array.hpp"
#include "bitmap/format/pixel_form.hpp"

namespace pelscan {

// A stream of another format that a BMP file carries as its pixels (BI_JPEG, BI_PNG).
enum class EmbeddedKind { none, jpeg, png };

// Whether decoding gave a picture, and if not, why not. The facts behind
// each (bit count, compression, header size, width and height) are in the
// report's layout; decode_outcome_text puts them into words.
enum class DecodeOutcome {
    not_run,              // a report no decoding has filled
    decoded,              // a picture, see form
    no_headers,           // the file is too short for any header
    unknown_header_size,  // biSize names no header
    header_cut_short,     // the file ends inside the information header
    // The pixels are a JPEG or PNG stream (see embedded) whose header cannot be read.
    embedded_stream,
    embedded_too_large,     // the embedded stream claims more pixels than its length could make
    no_pixels,              // width 0 or negative, or height 0
    bit_count_not_decoded,  // uncompressed pixels of a bit count no picture has
    bit_count_mismatch,     // a compression whose bit count does not go with it
    masks_cut_short,        // bit masks stored after the header run past the end
    masks_missing,          // 16 or 32 bits with no masks to read them by
    // A compression this program does not decode (CMYK and its run-length codes).
    compression_not_decoded,
    larger_than_file,          // more pixels than the file could hold
    no_such_array_element,     // an OS/2 bitmap array without the element asked for (or any bitmap)
    array_element_not_bitmap,  // the element asked for is an icon or pointer, described only
};

// What decoding found, without the pixels themselves.
struct DecodeReport {
    bool decoded = false;  // false: no picture (see outcome)
    DecodeOutcome outcome = DecodeOutcome::not_run;
    PixelForm form = PixelForm::none;  // decoded pictures
    BmpLayout layout;
    std::int64_t width = 0;
    std::int64_t height = 0;  // rows of the picture
    // OS/2 bitmap arrays: the element decoded (or asked for) and how many the
    // chain holds; -1 and 0 for other files.
    std::int64_t array_element = -1;
    std::int64_t array_elements = 0;
    std::int64_t undefined_pixels = 0;  // skipped by run-length codes or past the end of the file
    std::int64_t out_of_range_pixels = 0;  // indices past the colour table (shown black)
    // The alpha channel comes from the file: its alpha mask, or 64-bit pixels' own.
    bool has_alpha = false;
    // The embedded JPEG or PNG stream (offset and length inside the file).
    EmbeddedKind embedded = EmbeddedKind::none;
    std::int64_t embedded_offset = 0;
    std::int64_t embedded_length = 0;
    // The size the stream's own header gives; 0 where it could not be read.
    std::int64_t embedded_width = 0;
    std::int64_t embedded_height = 0;
    // Faults met in the pixels, for the check report: the first of each kind.
    DecodeFaults faults;
    // Where alpha is declared and, for 16- and 32-bit rows, what the pixels hold.
    AlphaCensus alpha;
};

// The decoded picture of a BMP file, kept as small as it can be: an indexed
// picture as its indices and colour table, a direct-colour picture as RGBA,
// the undefined pixels as one bit each. Pixels are stored top row first,
// whatever order the file keeps its rows in; pixel (x, y) is pixel_index(x, y).
struct DecodedImage : DecodeReport {
    // Indexed pictures (1- to 8-bit, RLE4, RLE8, Huffman 1D): one palette index per pixel,
    // 0 for undefined pixels; empty for direct colour.
    LargeArray<std::uint8_t> indices;
    // Indexed pictures: the colour of every index as an RGBA word (its bytes
    // in memory red, green, blue, alpha), black past the colour table.
    std::array<std::uint32_t, 256> palette{};
    // Direct-colour pictures: 4 bytes per pixel, red, green, blue, alpha;
    // undefined pixels 0,0,0,0. Empty for indexed pictures.
    LargeArray<std::uint8_t> rgba;
    // Bit i % 64 of word i / 64 set where pixel i is undefined; empty when
    // the file defines every pixel.
    LargeArray<std::uint64_t> undefined;
    // For run-length pictures: file offset of the code that produced each pixel,
    // or for a pixel of a literal run the first byte that holds it (-1 for
    // undefined pixels); for Huffman 1D pictures the bit position (offset x 8 + bit from
    // the top) of the code that started the pixel's run. Empty for other pictures.
    LargeArray<std::int64_t> rle_origins;

    std::size_t pixel_index(std::int64_t x, std::int64_t y) const {
        return static_cast<std::size_t>(y * width + x);
    }
    std::size_t pixel_count() const {
        return decoded ? static_cast<std::size_t>(width * height) : 0;
    }
    bool indexed() const { return !indices.empty(); }
    bool defined(std::size_t i) const {
        return undefined.empty() || ((undefined[i / 64] >> (i % 64)) & 1) == 0;
    }
    // The RGBA colour of pixel i (from the table for indexed pictures); 0,0,0,0 where undefined.
    std::array<std::uint8_t, 4> colour(std::size_t i) const {
        std::array<std::uint8_t, 4> c{};
        if (!defined(i)) return c;
        if (indexed()) {
            std::memcpy(c.data(), &palette[indices[i]], 4);
        } else {
            std::memcpy(c.data(), &rgba[4 * i], 4);
        }
        return c;
    }
};

// One row of the picture, handed out while decoding so that callers that only
// look at each pixel once (the preview's reduction, statistics) never hold
// the whole picture.
struct DecodedRow {
    std::int64_t y = 0;                     // picture row, 0 = top
    std::span<const std::uint8_t> rgba;     // width x 4
    std::span<const std::uint8_t> indices;  // width, or empty for direct colour
    std::span<const std::uint8_t> defined;  // width
    // Run-length pictures: the file offset behind each pixel (as
    // DecodedImage::rle_origins); empty for other pictures.
    std::span<const std::int64_t> rle_origins;
    // Indexed pictures: the colour of every index, 256 x 4 RGBA bytes (black
    // past the colour table), for callers that look the indices up themselves.
    std::span<const std::uint8_t> palette;
    std::int64_t undefined = 0;  // pixels of this row the file does not define
    // Uncompressed rows: the row's stored pixel bytes inside the file (no
    // padding); empty for other rows.
    std::span<const std::uint8_t> stored;
};

// What the rows of decode_bmp_rows carry.
enum class RowColours {
    rgba,  // every row's RGBA
    // Indexed pictures hand over their indices and palette only, with rgba
    // empty (a caller that reduces the picture looks the colours up itself);
    // other pictures their RGBA as ever.
    indices_if_indexed,
    // No colours at all, for a caller that wants the report's findings: rows
    // hand over their indices (indexed pictures) or nothing; only an embedded
    // stream's rows still come as RGBA.
    none,
};

// Decodes a whole BMP file. Never reads outside `bytes`; sizes are checked in
// 64 bits against the file before anything is allocated.
DecodedImage decode_bmp(std::span<const std::uint8_t> bytes);

// The same, handing every row to `also` on the way (indexed rows as their
// indices and palette, without RGBA), so that counts made from the pixels
// need no second decode.
DecodedImage decode_bmp(std::span<const std::uint8_t> bytes,
                        const std::function<void(const DecodedRow&)>& also);

// Only the pixels, for a caller that makes a new picture of them: element
// `element` of an OS/2 bitmap array (kFirstBitmap: the first bitmap, as
// decode_bmp takes), without run-length origins (rle_origins stays empty).
DecodedImage decode_bmp_pixels(std::span<const std::uint8_t> bytes,
                               std::int64_t element = kFirstBitmap);

// Decodes row by row, each picture row once, in the order the file stores them.
DecodeReport decode_bmp_rows(std::span<const std::uint8_t> bytes,
                             const std::function<void(const DecodedRow&)>& row);

// The same, with `start` called once before the first row with what is known
// by then (decoded, width, height, has_alpha), so that a caller can make its
// buffers; not called for a file without a picture.
DecodeReport decode_bmp_rows(std::span<const std::uint8_t> bytes,
                             const std::function<void(const DecodeReport&)>& start,
                             const std::function<void(const DecodedRow&)>& row,
                             RowColours colours = RowColours::rgba);

// The same over a file read on demand (FileSource): the file is never held
// whole. The rows' spans stay valid only during the call that hands them over.
// In an OS/2 bitmap array, `element` picks the element decoded (counted
// from 0 along the chain); kFirstBitmap takes the first bitmap, as every
// other decode does.
DecodeReport decode_bmp_rows(ByteSource& source,
                             const std::function<void(const DecodeReport&)>& start,
                             const std::function<void(const DecodedRow&)>& row,
                             RowColours colours = RowColours::rgba,
                             std::int64_t element = kFirstBitmap);

// The rows of a picture of plain rows (1- to 8-bit indices, 24-bit colour,
// 16 or 32 bits by masks) that lie wholly inside its file, decoded one at a
// time in any order, each as decode_bmp_rows would hand it over: a viewer of
// a picture of any size reads only the rows it shows.
class StoredRowReader {
  public:
    // `source` outlives the reader; its headers are read now.
    explicit StoredRowReader(ByteSource& source,
                             RowColours colours = RowColours::indices_if_indexed);
    ~StoredRowReader();
    StoredRowReader(const StoredRowReader&) = delete;
    StoredRowReader& operator=(const StoredRowReader&) = delete;

    // False for any other picture (run-length or Huffman codes, embedded
    // streams, rows past the end of the file, no picture at all).
    bool readable() const;
    // What the headers give; decoded is false where the rows are not readable.
    const DecodeReport& report() const;
    // Indexed pictures: the colour of every index, black past the table.
    const std::array<std::uint32_t, 256>& palette() const;
    // Decodes picture row y (0 = top) and hands it to `row`; the row's spans
    // stay valid only during the call.
    void read_row(std::int64_t y, const std::function<void(const DecodedRow&)>& row);

  private:
    struct Rows;
    std::unique_ptr<Rows> rows_;
};

// What decoding the file would find from its headers (and an embedded
// stream's header) alone: decoded, form, width and height, without a pixel.
DecodeReport plan_bmp(ByteSource& source, std::int64_t element = kFirstBitmap);

}  // namespace pelscan
