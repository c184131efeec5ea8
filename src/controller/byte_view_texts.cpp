/*
 * Builds the status line and the data line for one byte of the file. Both go from an offset to its
 * region, overlap and field through the same look-ups over the structure model. The data line then
 * asks the pixel map which pixels the byte belongs to, and the picture rows for their values. A
 * part that does not apply to the byte is left out of the line.
 */
#include "controller/byte_view_texts.hpp"

#include <algorithm>
#include <array>

#include "bitmap/decoding/linear_light.hpp"
#include "bitmap/text/colour_text.hpp"
#include "bitmap/text/hex_text.hpp"
#include "bitmap/text/text_format.hpp"
#include "controller/structure_texts.hpp"
#include "reports/pixel_channels.hpp"
#include "texts/messages.hpp"

namespace pelscan {

namespace {

constexpr std::size_t kPixelsNamed = 4;  // more are counted, not listed

// Little-endian from `offset`, `size` bytes, when they lie in the file.
std::optional<std::uint32_t> little_endian(std::span<const std::uint8_t> bytes, std::int64_t offset,
                                           int size) {
    // Subtracting the size from the length, rather than adding it to the offset, keeps a huge
    // offset from overflowing. With one byte left and size 2 the limit is -1, so offset 0 is
    // refused.
    if (offset < 0 || offset > static_cast<std::int64_t>(bytes.size()) - size) return std::nullopt;
    std::uint32_t value = 0;
    // Runs from the highest byte down, so that the first byte ends up lowest: 34 12 gives 0x12,
    // then 0x1234.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[static_cast<std::size_t>(offset + i)];
    return value;
}

std::string pixel_text(PictureRows& rows, std::int64_t x, std::int64_t y) {
    std::string text = "(" + decimal_text(x) + ", " + decimal_text(y) + ") ";
    const PictureRow row = rows.row(y);
    // An empty row is tested first, so that it is not asked about a pixel.
    if (row.empty() || !row.defined(x)) return text + std::string(messages::kProbeUndefined);
    if (rows.indexed()) {
        return text + std::string(messages::kProbeIndex) + " " +
               decimal_text(row.indices[static_cast<std::size_t>(x)]);
    }
    const std::array<std::uint8_t, 4> c = row.colour(rows.picture().palette, x);
    return text + colour_hex_text(c[0], c[1], c[2]);
}

// Names the first kPixelsNamed pixels across all runs and counts the others: a single run of 10
// pixels lists 4 and ends with a count of 6.
std::string pixels_text(const PixelByteMap& map, PictureRows& rows, std::int64_t offset) {
    const std::vector<PixelRun> runs = pixels_of_byte(map, offset);
    std::string text;
    std::int64_t named = 0;
    std::int64_t total = 0;
    for (const PixelRun& run : runs) {
        for (std::int64_t k = 0; k < run.count; ++k, ++total) {
            // The loop header still steps `total` after this continue, which is what makes the
            // count of unnamed pixels right.
            if (named == static_cast<std::int64_t>(kPixelsNamed)) continue;
            text += "  " + pixel_text(rows, run.x + k, run.y);
            ++named;
        }
    }
    if (total > named) {
        text += "  ";
        text += messages::kBytePixelsMore;
        text += " " + decimal_text(total - named) + " " + std::string(messages::kPixelsUnit);
    }
    return text;
}

// For a byte of a 64-bit pixel, the channel it holds and its value:
// "  チャンネル G 4096 (0.500)". Empty for other bytes and forms.
std::string linear_channel_text(const StructureModel& model, const PixelByteMap& map,
                                std::int64_t offset) {
    const DecodedImage& image = map.image();
    if (pixel_channels_text(pixel_form_traits(image.form)).empty()) return {};
    const std::vector<PixelRun> runs = pixels_of_byte(map, offset);
    if (runs.empty()) return {};
    // Measures from the start of the first pixel the byte maps to; a byte outside that pixel's
    // eight has no channel to name.
    const std::int64_t pixel = pixel_origin(image, runs.front().x, runs.front().y).offset;
    const std::int64_t in_pixel = offset - pixel;
    if (pixel < 0 || in_pixel < 0 || in_pixel >= 8) return {};
    const std::string_view name = linear_channel_name(static_cast<int>(in_pixel));
    // Each channel takes two bytes, so the division rounds down to the even one: byte 5 of a pixel
    // reads bytes 4 and 5. A read cut short by the end of the file gives no value.
    const auto value = little_endian(model.bytes.read(pixel + in_pixel / 2 * 2, 2), 0, 2);
    if (!value) return {};
    // Narrowing to 16 bits before the signed cast brings out negative values: 0xE000 becomes
    // -8192.
    const auto s2_13 = static_cast<std::int16_t>(static_cast<std::uint16_t>(*value));
    return "  " + std::string(messages::kByteChannel) + " " + std::string(name) + " " +
           decimal_text(s2_13) + " (" + fixed_text(static_cast<double>(s2_13) / kS213One, 3) + ")";
}

}  // namespace

std::string row_offset_text(std::int64_t offset, std::int64_t file_size) {
    // A file of exactly 4 GiB still fits eight digits, as its last offset is 0xFFFFFFFF.
    const int digits = file_size > (std::int64_t{1} << 32) ? 10 : 8;
    return hex_digits_text(static_cast<std::uint64_t>(offset), digits);
}

std::optional<std::int64_t> parse_offset_text(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // No offset of a file is this large; sums with it stay far from overflow.
    constexpr std::int64_t kLargest = std::int64_t{1} << 62;
    const std::optional<std::int64_t> value = offset_value(text);
    // The limit itself is accepted; whether the offset lies in the file is not tested here.
    if (!value || *value > kLargest) return std::nullopt;
    return value;
}

// Needs the regions sorted by start, because the loop stops at the first one that begins after the
// offset. Later matches replace earlier ones: with regions 0 to 54 and 40 to 60, byte 45 gives the
// second and byte 10 the first. A byte in a gap between regions gives -1 too.
int region_of_byte(std::span<const StructureRegion> regions, std::int64_t offset) {
    int found = -1;
    for (std::size_t i = 0; i < regions.size() && regions[i].start <= offset; ++i) {
        if (offset < regions[i].end) found = static_cast<int>(i);
    }
    return found;
}

bool byte_in_overlap(std::span<const StructureOverlap> overlaps, std::int64_t offset) {
    return std::any_of(overlaps.begin(), overlaps.end(), [offset](const StructureOverlap& o) {
        return o.start <= offset && offset < o.end;
    });
}

// The first match in group order wins, and a field of size 0 matches no byte. The pointer leads
// into the model, so it must not outlive it.
const StructureField* field_of_byte(const StructureModel& model, std::int64_t offset) {
    for (const StructureGroup& group : model.groups) {
        for (const StructureField& field : group.fields) {
            if (field.offset <= offset && offset < field.offset + field.size) return &field;
        }
    }
    return nullptr;
}

std::string byte_place_text(const StructureModel& model, std::int64_t offset) {
    std::string text =
        std::string(messages::kProbeOffset) + " " + offset_in_both_bases_text(offset);
    const int region = region_of_byte(model.regions, offset);
    if (region >= 0) {
        text += "  ";
        text += region_kind_text(model.regions[static_cast<std::size_t>(region)].kind);
    }
    if (byte_in_overlap(model.overlaps, offset)) {
        text += " (";
        text += messages::kRegionOverlap;
        text += ")";
    }
    if (const StructureField* field = field_of_byte(model, offset)) {
        text += "  " + field->name;
        // Counts from the field's first byte, which shows as +0: byte 20 of a field at 18 shows
        // +2.
        text += " +" + decimal_text(offset - field->offset);
    }
    return text;
}

std::string byte_data_text(const StructureModel& model, const PixelByteMap* map, PictureRows* rows,
                           std::int64_t offset) {
    if (offset < 0 || offset >= model.bytes.size()) return {};
    // The byte and the three after it, as far as the file goes.
    const std::span<const std::uint8_t> bytes = model.bytes.read(offset, 4);
    if (bytes.empty()) return {};
    const std::uint8_t byte = bytes[0];
    std::string text =
        std::string(messages::kByteLabel) + " 0x" + hex_byte_text(byte) + " " + decimal_text(byte);
    // Near the end of the file the wider numbers drop out: three bytes left give u16 alone, the
    // last byte none. Four bytes FF show as u16 65535, u32 4294967295 and i32 -1.
    if (const auto u16 = little_endian(bytes, 0, 2)) text += "  u16 " + decimal_text(*u16);
    if (const auto u32 = little_endian(bytes, 0, 4)) {
        text += "  u32 " + decimal_text(*u32);
        text += "  i32 " + decimal_text(static_cast<std::int32_t>(*u32));
    }
    const int region = region_of_byte(model.regions, offset);
    // A byte in no region counts as trailing, which keeps it out of the colour table test below
    // unless it lies in an overlap.
    const RegionKind kind =
        region >= 0 ? model.regions[static_cast<std::size_t>(region)].kind : RegionKind::trailing;
    if (kind == RegionKind::colour_table || byte_in_overlap(model.overlaps, offset)) {
        const StructureField* entry = field_of_byte(model, offset);
        // An overlap lets bytes of other structures in here, and field_of_byte may then return a
        // header field. The leading '[' of the name is what marks a colour table entry.
        if (entry != nullptr && !entry->name.empty() && entry->name.front() == '[') {
            text += "  " + std::string(messages::kRegionColourTable) + " " + entry->name + " " +
                    entry->meaning;
        }
    }
    // The map tells which pixels and the rows tell their values, so both are needed.
    if (map != nullptr && rows != nullptr) {
        text += pixels_text(*map, *rows, offset);
        text += linear_channel_text(model, *map, offset);
    }
    return text;
}

std::vector<PixelRun> pixels_of_cursor(const PixelByteMap* map, std::int64_t offset) {
    if (map == nullptr) return {};
    return pixels_of_byte(*map, offset);
}

}  // namespace pelscan
