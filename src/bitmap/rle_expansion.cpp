/*
 * Turns a run-length-coded bitmap into an uncompressed 8-bit one built in memory.
 * expand_rle_bitmap settles all header, table and size checks before it allocates, then copies the
 * bytes up to the end of the colour table, patches the header fields that change, and lets
 * decode_rle fill the rows. decode_rle bounds only its reads of the stream; RowWriter holds the
 * current position and bounds the writes. The rows start out as zeros, so decoding may stop at any
 * point and still leave a complete picture.
 */
#include "bitmap/rle_expansion.hpp"

#include <algorithm>
#include <cstring>

#include "bitmap/bitmap_header.hpp"
#include "bitmap/byte_order.hpp"
#include "bitmap/colour_table_span.hpp"

namespace pelscan {

namespace {

constexpr std::int32_t kRle8 = 1;
constexpr std::int32_t kRle4 = 2;

// Stores the low 32 bits of `value` lowest byte first, whatever the host's byte order: 1078
// (0x436) becomes 36 04 00 00. The caller makes sure that offset + 4 lies within `bytes`.
void put_i32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int64_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Writes decoded indices into rows of `width` bytes; anything outside is dropped.
class RowWriter {
public:
    RowWriter(std::uint8_t* rows, std::int64_t width, std::int64_t height, std::int64_t stride)
        : rows_(rows), width_(width), height_(height), stride_(stride) {}

    void put(std::uint8_t index) {
        // Upper bounds are enough, since the position starts at 0 and its steps are never
        // negative. The column moves on even when the pixel is dropped, so an overlong run loses
        // its tail instead of wrapping into the next row.
        if (x_ < width_ && y_ < height_) rows_[y_ * stride_ + x_] = index;
        ++x_;
    }
    void end_line() {
        x_ = 0;
        ++y_;
    }
    void jump(std::int64_t dx, std::int64_t dy) {
        x_ += dx;
        y_ += dy;
    }
    // The row never decreases, so once this is true no later code can write a pixel.
    bool done() const { return y_ >= height_; }

private:
    std::uint8_t* rows_;
    std::int64_t width_, height_, stride_;
    std::int64_t x_ = 0, y_ = 0;
};

void decode_rle(std::span<const std::uint8_t> stream, bool four_bit, RowWriter& out) {
    std::size_t i = 0;
    while (i + 1 < stream.size() && !out.done()) {
        const std::uint8_t count = stream[i];
        const std::uint8_t code = stream[i + 1];
        i += 2;
        if (count > 0) {  // a run of one index, or of two alternating nibbles
            for (int k = 0; k < count; ++k) {
                // In four-bit mode the high nibble comes first: count 3 with code 0x5A gives 5,
                // 10, 5.
                out.put(four_bit ? static_cast<std::uint8_t>(k % 2 == 0 ? code >> 4 : code & 0x0F)
                                 : code);
            }
            continue;
        }
        if (code == 0) {
            out.end_line();
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            // The two step bytes may be cut off; the rows then stay as they are.
            if (i + 1 >= stream.size()) return;
            out.jump(stream[i], stream[i + 1]);
            i += 2;
        } else {  // `code` indices given literally, padded to an even number of bytes
            // An odd number of nibbles still takes a whole last byte: 5 four-bit indices take 3
            // bytes, and the rounding after the loop skips 4.
            const std::size_t length = four_bit ? (code + 1u) / 2u : code;
            for (int k = 0; k < code; ++k) {
                const std::size_t at = i + (four_bit ? static_cast<std::size_t>(k / 2)
                                                     : static_cast<std::size_t>(k));
                // Tested for each pixel, so a literal run that is cut short still yields the
                // indices whose bytes are there.
                if (at >= stream.size()) return;
                const std::uint8_t byte = stream[at];
                out.put(four_bit ? static_cast<std::uint8_t>(k % 2 == 0 ? byte >> 4 : byte & 0x0F)
                                 : byte);
            }
            i += (length + 1) & ~std::size_t{1};
        }
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> expand_rle_bitmap(std::span<const std::uint8_t> bytes,
                                                           std::uint64_t max_pixel_bytes) {
    const BitmapHeaderInfo header = parse_bitmap_header(bytes).info;
    const bool rle8 = header.biCompression == kRle8 && header.biBitCount == 8;
    const bool rle4 = header.biCompression == kRle4 && header.biBitCount == 4;
    if (!rle8 && !rle4) return std::nullopt;
    // Run-length pictures are stored bottom-up only.
    if (header.biWidth <= 0 || header.biHeight <= 0) return std::nullopt;
    const std::optional<ColourTableSpan> table = colour_table_span(header, bytes.size());
    // A span always holds at least one entry, which biClrUsed can then name.
    if (!table) return std::nullopt;
    // An offset equal to the file size passes: the stream is then empty and every pixel keeps
    // index 0.
    if (header.bfOffBits < 0 || static_cast<std::uint64_t>(header.bfOffBits) > bytes.size()) {
        return std::nullopt;
    }

    const std::int64_t width = header.biWidth;
    const std::int64_t height = header.biHeight;
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives a stride of 8.
    const std::int64_t stride = (width + 3) / 4 * 4;
    // Checked before anything is allocated: the codes can claim any size.
    if (static_cast<std::uint64_t>(stride) > max_pixel_bytes / static_cast<std::uint64_t>(height)) {
        return std::nullopt;
    }
    // The new rows follow the table directly, so bytes between the table and bfOffBits are not
    // carried over. That is why the pixel offset at byte 10 is rewritten below.
    const std::int64_t table_end = table->offset + table->entries * kColourEntrySize;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(table_end + stride * height), 0);
    std::memcpy(out.data(), bytes.data(), static_cast<std::size_t>(table_end));
    // The patches must come after the copy, which would otherwise put the old header values back.
    put_i32(out, 2, static_cast<std::int64_t>(out.size()));
    put_i32(out, 10, table_end);
    out[28] = 8;
    out[29] = 0;
    put_i32(out, 30, 0);                // uncompressed
    put_i32(out, 34, stride * height);  // biSizeImage
    put_i32(out, 46, table->entries);   // the table keeps its length when 4 bits become 8

    RowWriter writer(out.data() + table_end, width, height, stride);
    decode_rle(bytes.subspan(static_cast<std::size_t>(header.bfOffBits)), rle4, writer);
    return out;
}

}  // namespace pelscan
