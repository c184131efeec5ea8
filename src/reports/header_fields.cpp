/*
 * Turns the raw headers of a bitmap file into a list of named fields, each with its place, bytes,
 * value and often a meaning in words. Constant tables describe the headers; add_fields walks one
 * table up to a size limit, read_field decodes each row and meaning_of explains the value.
 * list_header_fields is the way in: a plain bitmap goes straight to add_header_fields, while an
 * OS/2 bitmap array goes through list_array_fields, which calls add_header_fields for each element
 * whose image starts inside the file. Positions are counted from the start of the whole file
 * throughout, so the full byte span is passed down and a base is added to each row's offset.
 */
#include "reports/header_fields.hpp"

#include <string_view>

#include "bitmap/format/bmp_format.hpp"
#include "bitmap/format/bmp_rules.hpp"
#include "bitmap/format/pixel_form.hpp"
#include "bitmap/text/byte_glyph.hpp"
#include "bitmap/text/hex_text.hpp"
#include "bitmap/text/text_format.hpp"
#include "reports/pixel_channels.hpp"

namespace pelscan {

namespace {

// How the bytes of a field read as a number.
enum class FieldType { text, unsigned_int, signed_int, fixed_2_30, fixed_16_16 };

// Which meaning, if any, a field's value has.
enum class Meaning {
    none,
    signature,
    header_size,
    height,
    compression,
    os2_compression,
    resolution,
    mask,
    colour_space,
    intent,
    profile_data,
    units,
    recording,
    rendering,
    colour_encoding,
};

// One row of a header table. The offset is relative to whatever base add_fields is given, so the
// same table serves a header anywhere in the file. A row that names no meaning leaves the entry's
// meaning empty, unless its type is fixed-point or name_pixel_channels fills it in later.
struct FieldLayout {
    std::string_view name;
    bmp::FieldSpot spot;  // from the start of the file header or the information header
    FieldType type;
    Meaning meaning = Meaning::none;
};

using T = FieldType;
using M = Meaning;
namespace fh = bmp::file_header;
namespace ch = bmp::core_header;
namespace ih = bmp::info_header;
namespace oh = bmp::os2_header;

// Rows in this and the other tables must stay in order of rising offset: add_fields stops at the
// first row that passes its limit, and the list is promised in file order.
constexpr FieldLayout kFileHeader[] = {
    {"bfType", fh::bfType, T::text, M::signature},
    {"bfSize", fh::bfSize, T::unsigned_int},
    {"bfReserved1", fh::bfReserved1, T::unsigned_int},
    {"bfReserved2", fh::bfReserved2, T::unsigned_int},
    {"bfOffBits", fh::bfOffBits, T::unsigned_int},
};

// Widths and heights are signed, as the layout reads them.
constexpr FieldLayout kCoreHeader[] = {
    {"bcSize", ch::bcSize, T::unsigned_int, M::header_size},
    {"bcWidth", ch::bcWidth, T::signed_int},
    {"bcHeight", ch::bcHeight, T::signed_int, M::height},
    {"bcPlanes", ch::bcPlanes, T::unsigned_int},
    {"bcBitCount", ch::bcBitCount, T::unsigned_int},
};

// The header may be cut short, so how many of these rows are listed depends on the header size
// handed to add_fields.
constexpr FieldLayout kOs2Header[] = {
    {"cbFix", oh::cbFix, T::unsigned_int, M::header_size},
    {"cx", oh::cx, T::signed_int},
    {"cy", oh::cy, T::signed_int, M::height},
    {"cPlanes", oh::cPlanes, T::unsigned_int},
    {"cBitCount", oh::cBitCount, T::unsigned_int},
    {"ulCompression", oh::ulCompression, T::unsigned_int, M::os2_compression},
    {"cbImage", oh::cbImage, T::unsigned_int},
    {"cxResolution", oh::cxResolution, T::signed_int, M::resolution},
    {"cyResolution", oh::cyResolution, T::signed_int, M::resolution},
    {"cclrUsed", oh::cclrUsed, T::unsigned_int},
    {"cclrImportant", oh::cclrImportant, T::unsigned_int},
    {"usUnits", oh::usUnits, T::unsigned_int, M::units},
    {"usReserved", oh::usReserved, T::unsigned_int},
    {"usRecording", oh::usRecording, T::unsigned_int, M::recording},
    {"usRendering", oh::usRendering, T::unsigned_int, M::rendering},
    {"cSize1", oh::cSize1, T::unsigned_int},
    {"cSize2", oh::cSize2, T::unsigned_int},
    {"ulColorEncoding", oh::ulColorEncoding, T::unsigned_int, M::colour_encoding},
    {"ulIdentifier", oh::ulIdentifier, T::unsigned_int},
};

// The 40-byte header and everything the longer Windows headers add; a header
// lists the fields that fit in its size.
constexpr FieldLayout kWindowsHeader[] = {
    {"biSize", ih::biSize, T::unsigned_int, M::header_size},
    {"biWidth", ih::biWidth, T::signed_int},
    {"biHeight", ih::biHeight, T::signed_int, M::height},
    {"biPlanes", ih::biPlanes, T::unsigned_int},
    {"biBitCount", ih::biBitCount, T::unsigned_int},
    {"biCompression", ih::biCompression, T::unsigned_int, M::compression},
    {"biSizeImage", ih::biSizeImage, T::unsigned_int},
    {"biXPelsPerMeter", ih::biXPelsPerMeter, T::signed_int, M::resolution},
    {"biYPelsPerMeter", ih::biYPelsPerMeter, T::signed_int, M::resolution},
    {"biClrUsed", ih::biClrUsed, T::unsigned_int},
    {"biClrImportant", ih::biClrImportant, T::unsigned_int},
    {"bV4RedMask", ih::bV4RedMask, T::unsigned_int, M::mask},
    {"bV4GreenMask", ih::bV4GreenMask, T::unsigned_int, M::mask},
    {"bV4BlueMask", ih::bV4BlueMask, T::unsigned_int, M::mask},
    {"bV4AlphaMask", ih::bV4AlphaMask, T::unsigned_int, M::mask},
    {"bV4CSType", ih::bV4CSType, T::unsigned_int, M::colour_space},
    // bV4Endpoints: red, green and blue CIEXYZ points, FXPT2DOT30 each.
    {"bV4Endpoints.ciexyzRed.ciexyzX", {60, 4}, T::fixed_2_30},
    {"bV4Endpoints.ciexyzRed.ciexyzY", {64, 4}, T::fixed_2_30},
    {"bV4Endpoints.ciexyzRed.ciexyzZ", {68, 4}, T::fixed_2_30},
    {"bV4Endpoints.ciexyzGreen.ciexyzX", {72, 4}, T::fixed_2_30},
    {"bV4Endpoints.ciexyzGreen.ciexyzY", {76, 4}, T::fixed_2_30},
    {"bV4Endpoints.ciexyzGreen.ciexyzZ", {80, 4}, T::fixed_2_30},
    {"bV4Endpoints.ciexyzBlue.ciexyzX", {84, 4}, T::fixed_2_30},
    {"bV4Endpoints.ciexyzBlue.ciexyzY", {88, 4}, T::fixed_2_30},
    {"bV4Endpoints.ciexyzBlue.ciexyzZ", {92, 4}, T::fixed_2_30},
    {"bV4GammaRed", ih::bV4GammaRed, T::fixed_16_16},
    {"bV4GammaGreen", ih::bV4GammaGreen, T::fixed_16_16},
    {"bV4GammaBlue", ih::bV4GammaBlue, T::fixed_16_16},
    {"bV5Intent", ih::bV5Intent, T::unsigned_int, M::intent},
    {"bV5ProfileData", ih::bV5ProfileData, T::unsigned_int, M::profile_data},
    {"bV5ProfileSize", ih::bV5ProfileSize, T::unsigned_int},
    {"bV5Reserved", ih::bV5Reserved, T::unsigned_int},
};
// The nine endpoint rows above carry literal offsets, 60 to 92 in steps of 4, because the format
// constants hold the endpoints as one block. This stops the build if that block moves or changes
// size.
static_assert(ih::bV4Endpoints.offset == 60 && ih::bV4Endpoints.size == 9 * 4);

// Masks stored after a 40-byte header (BITFIELDS, ALPHABITFIELDS), from the masks' start.
constexpr FieldLayout kStoredMasks[] = {
    {"RedMask", {0, 4}, T::unsigned_int, M::mask},
    {"GreenMask", {4, 4}, T::unsigned_int, M::mask},
    {"BlueMask", {8, 4}, T::unsigned_int, M::mask},
    {"AlphaMask", {12, 4}, T::unsigned_int, M::mask},
};

// The codes are compared as the unsigned number read_field makes of the four bytes; a code outside
// the list gives "unknown" rather than no meaning.
std::string_view colour_space_name(std::int64_t code) {
    switch (code) {
        case bmp::kCsCalibratedRgb:
            return "LCS_CALIBRATED_RGB";
        case bmp::kCsSrgb:
            return "LCS_sRGB";
        case bmp::kCsWindowsColorSpace:
            return "LCS_WINDOWS_COLOR_SPACE";
        case bmp::kCsProfileLinked:
            return "PROFILE_LINKED";
        case bmp::kCsProfileEmbedded:
            return "PROFILE_EMBEDDED";
        default:
            return "unknown";
    }
}

// Zero is kept apart from "unknown", so a header that leaves the intent unset is not reported as
// holding a bad code.
std::string_view intent_name(std::int64_t code) {
    switch (code) {
        case 0:
            return "none given";
        case bmp::kGmBusiness:
            return "LCS_GM_BUSINESS (saturation)";
        case bmp::kGmGraphics:
            return "LCS_GM_GRAPHICS (relative colorimetric)";
        case bmp::kGmImages:
            return "LCS_GM_IMAGES (perceptual)";
        case bmp::kGmAbsColorimetric:
            return "LCS_GM_ABS_COLORIMETRIC (absolute colorimetric)";
        default:
            return "unknown";
    }
}

// Only the signature case looks at `text`, and only the others look at `value`; read_field passes
// 0 or an empty view for the one that does not apply. A value that is not recognised still gets
// the word "unknown", so an empty result means that the field has no meaning to tell.
std::optional<std::string> meaning_of(Meaning meaning, std::int64_t value, std::string_view text) {
    switch (meaning) {
        case M::none:
            break;
        case M::signature:
            if (text == bmp::kSignature) return "Windows bitmap";
            if (text == "BA") return "OS/2 bitmap array";
            if (text == "CI") return "OS/2 colour icon";
            if (text == "CP") return "OS/2 colour pointer";
            if (text == "IC") return "OS/2 icon";
            if (text == "PT") return "OS/2 pointer";
            return "unknown";
        case M::header_size:
            // The cast back to 32 bits loses nothing, since the value was built from an unsigned
            // field of at most four bytes. The same holds for the compression and mask cases.
            return std::string(
                header_kind_name(header_kind_for_size(static_cast<std::uint32_t>(value))));
        case M::height:
            // Zero counts as bottom-up, as only a negative height is top-down.
            return value < 0 ? "top-down rows" : "bottom-up rows";
        case M::compression:
            // HeaderKind::info stands for all the Windows headers here. OS/2 has its own case
            // because the same number can name another method there: 3 is BITFIELDS in a Windows
            // header but Huffman coding in an OS/2 one.
            return std::string(
                compression_constant(static_cast<std::uint32_t>(value), HeaderKind::info));
        case M::os2_compression:
            return std::string(
                compression_constant(static_cast<std::uint32_t>(value), HeaderKind::os2));
        // For example, 2835 pixels per metre times 0.0254 is 72.009, shown as "72.0 dpi".
        case M::resolution:
            // 0.0254 metres to the inch.
            return fixed_text(static_cast<double>(value) * 0.0254, 1) + " dpi";
        case M::mask:
            return mask_meaning(static_cast<std::uint32_t>(value));
        case M::colour_space:
            return std::string(colour_space_name(value));
        case M::intent:
            return std::string(intent_name(value));
        case M::profile_data:
            // The field counts from the start of the information header, so the 14 bytes of the
            // file header are added: a value of 124 gives file offset 138.
            return "file offset " + decimal_text(bmp::kFileHeaderSize + value);
        case M::units:
            return value == 0 ? "pixels per metre" : "unknown";
        case M::recording:
            return value == 0 ? "bottom-up" : "unknown";
        case M::rendering:
            // Every branch of this inner switch returns, so control cannot run on into the colour
            // encoding case.
            switch (value) {
                case 0:
                    return "none";
                case 1:
                    return "error diffusion";
                case 2:
                    return "PANDA";
                case 3:
                    return "super-circle";
                default:
                    return "unknown";
            }
        case M::colour_encoding:
            return value == 0 ? "RGB" : "unknown";
    }
    // Reached only through the break of M::none.
    return std::nullopt;
}

// Decodes the one field that `layout` places at `base`, a position in `bytes`. The element number
// is left at -1 here; list_array_fields sets it afterwards.
HeaderFieldEntry read_field(std::span<const std::uint8_t> bytes, const FieldLayout& layout,
                            std::int64_t base) {
    HeaderFieldEntry entry;
    entry.name = layout.name;
    entry.offset = base + layout.spot.offset;
    entry.size = layout.spot.size;
    // Both below 2^33: base is at most 14 + 2^32.
    entry.missing = entry.offset + entry.size > static_cast<std::int64_t>(bytes.size());
    // A field cut off by the end of the file keeps its name, offset and size, but has no raw
    // bytes, value or meaning. Returning here also keeps the subspan below within its bounds.
    if (entry.missing) return entry;
    const auto field =
        bytes.subspan(static_cast<std::size_t>(entry.offset), static_cast<std::size_t>(entry.size));
    entry.raw = hex_bytes_text(field, " ");
    // Text is compared and stored in its escaped form, so bytes that cannot be printed still give
    // a readable value.
    if (layout.type == T::text) {
        const std::string text = escaped_bytes_text(field);
        entry.meaning = meaning_of(layout.meaning, 0, text);
        entry.value = text;
        return entry;
    }
    // Numbers are little-endian, so the loop starts at the last byte: 36 04 00 00 becomes 0x436,
    // which is 1078. The 32-bit accumulator limits numeric rows to four bytes.
    std::uint32_t bits = 0;
    for (int i = entry.size - 1; i >= 0; --i)
        bits = (bits << 8) | field[static_cast<std::size_t>(i)];
    std::int64_t value = bits;
    // Signed fields must be narrowed to their own width before they are widened, or the sign is
    // lost: the two bytes FF FF would read as 65535 instead of -1. Of the fixed-point types, 2.30
    // is signed and 16.16 is not.
    if (layout.type != T::unsigned_int && layout.type != T::fixed_16_16) {
        value = entry.size == 2 ? std::int64_t{static_cast<std::int16_t>(bits)}
                                : std::int64_t{static_cast<std::int32_t>(bits)};
    }
    entry.value = value;
    // For fixed-point fields the value stays the stored integer and the meaning holds the decimal
    // number. 0x40000000 in 2.30 is 1.000000, and 0x00023333 in 16.16 is 144179 / 65536, or
    // 2.199997.
    if (layout.type == T::fixed_2_30) {
        entry.meaning = fixed_text(static_cast<double>(value) / (1 << 30), 6);
    } else if (layout.type == T::fixed_16_16) {
        entry.meaning = fixed_text(static_cast<double>(value) / (1 << 16), 6);
    } else {
        entry.meaning = meaning_of(layout.meaning, value, {});
    }
    return entry;
}

// The fields of `layouts` that lie inside the first `limit` bytes after `base`.
void add_fields(HeaderFieldList& list, std::span<const std::uint8_t> bytes,
                std::span<const FieldLayout> layouts, std::int64_t base, std::int64_t limit) {
    for (const FieldLayout& layout : layouts) {
        // The limit says which fields the header has, while the end of the file only marks them
        // missing in read_field. With a limit of 40, biClrImportant (36 + 4) is still listed and
        // bV4RedMask (40 + 4) ends the loop.
        if (layout.spot.offset + layout.spot.size > limit) break;
        list.fields.push_back(read_field(bytes, layout, base));
    }
}

// The bit count's meaning where the form says more than the count: what
// 64-bit pixels' channels are.
void name_pixel_channels(HeaderFieldList& list, std::size_t first, const BmpLayout& layout) {
    const std::string_view channels = pixel_channels_text(pixel_form_traits(layout));
    if (channels.empty()) return;
    // The field is found by its file position, not its name. The search starts at `first`, so it
    // covers only the header just added, and a missing field is left without a meaning.
    const std::int64_t at = layout.base + bmp::kFileHeaderSize + ih::biBitCount.offset;
    for (std::size_t i = first; i < list.fields.size(); ++i) {
        HeaderFieldEntry& field = list.fields[i];
        if (field.offset == at && !field.missing) field.meaning = std::string(channels);
    }
}

// The file header at layout.base, the information header after it, and stored masks.
void add_header_fields(HeaderFieldList& list, std::span<const std::uint8_t> bytes,
                       const BmpLayout& layout) {
    add_fields(list, bytes, kFileHeader, layout.base, bmp::kFileHeaderSize);
    const std::int64_t base = layout.base + bmp::kFileHeaderSize;
    // The kind picks the table and the header size cuts it, so one Windows table can serve the
    // headers of every length.
    switch (layout.kind) {
        case HeaderKind::core:
            add_fields(list, bytes, kCoreHeader, base, layout.header_size);
            break;
        case HeaderKind::os2:
            add_fields(list, bytes, kOs2Header, base, layout.header_size);
            break;
        case HeaderKind::unknown:
            // Only the size field means anything when the size names no header.
            add_fields(list, bytes, std::span(kWindowsHeader).first(1), base, ih::biSize.size);
            break;
        default: {
            // Remembered before the fields are added, so that name_pixel_channels can tell them
            // from those already in the list.
            const std::size_t first = list.fields.size();
            add_fields(list, bytes, kWindowsHeader, base, layout.header_size);
            name_pixel_channels(list, first, layout);
            break;
        }
    }
    // Masks inside a longer header are already listed from the Windows table; these rows are for
    // masks that follow the header. masks_size decides whether AlphaMask appears: 12 bytes hold
    // three masks, 16 hold four.
    if (layout.mask_source == MaskSource::after_header) {
        add_fields(list, bytes, kStoredMasks, layout.masks_offset, layout.masks_size);
    }
}

// The array's type shares the signature meaning with bfType, so "BA" is explained by the same list
// of names.
constexpr FieldLayout kArrayHeader[] = {
    {"usType", {array_header::usType, 2}, T::text, M::signature},
    {"cbSize", {array_header::cbSize, 4}, T::unsigned_int},
    {"offNext", {array_header::offNext, 4}, T::unsigned_int},
    {"cxDisplay", {array_header::cxDisplay, 2}, T::unsigned_int},
    {"cyDisplay", {array_header::cyDisplay, 2}, T::unsigned_int},
};

// Lists each element's array header, then the headers of its image, in chain order. Each image
// gets a layout of its own, as elements can differ in header kind and size.
HeaderFieldList list_array_fields(std::span<const std::uint8_t> bytes) {
    HeaderFieldList list;
    list.array = read_os2_bitmap_array(bytes).elements;
    const auto size = static_cast<std::int64_t>(bytes.size());
    for (std::size_t i = 0; i < list.array.size(); ++i) {
        const ArrayElement& element = list.array[i];
        const std::size_t first = list.fields.size();
        add_fields(list, bytes, kArrayHeader, element.offset, kArrayHeaderSize);
        // An element whose image would start at or past the end of the file contributes only its
        // array header fields.
        if (element.image_offset < size) {
            const BmpLayout own =
                read_bmp_layout(bytes.subspan(static_cast<std::size_t>(element.image_offset)), size,
                                element.image_offset);
            // The list takes its kind from the first bitmap element whose header is recognised;
            // icons and pointers do not count. It stays unknown if there is no such element.
            if (list.kind == HeaderKind::unknown && element.kind == ArrayElementKind::bitmap) {
                list.kind = own.kind;
            }
            add_header_fields(list, bytes, own);
        }
        // Stamps everything added since `first`, missing fields included, with the element's
        // number.
        for (std::size_t f = first; f < list.fields.size(); ++f) {
            list.fields[f].element = static_cast<std::int64_t>(i);
        }
    }
    return list;
}

}  // namespace

// "bits 5-9 (5 bits)", or a plain count when the bits are not in one run.
std::string mask_meaning(std::uint32_t mask) {
    // Zero has to leave here, because the search for the lowest set bit below would find none and
    // shift past the width of the mask.
    if (mask == 0) return "no bits";
    int low = 0;
    while (((mask >> low) & 1U) == 0) ++low;
    int count = 0;
    // Each step clears the lowest set bit, so the loop runs once per set bit. For 0x03E0, low is
    // 5, count is 5 and high is 9, giving "bits 5-9 (5 bits)".
    for (std::uint32_t m = mask; m != 0; m &= m - 1) ++count;
    const int high = low + count - 1;
    // `high` is true only for an unbroken run. For 0x05 it would be 1 although the top bit is 2,
    // so such masks report just their count.
    if (!mask_is_contiguous(mask)) return decimal_text(count) + " bits, not contiguous";
    return "bits " + decimal_text(low) + "-" + decimal_text(high) + " (" + decimal_text(count) +
           (count == 1 ? " bit)" : " bits)");
}

HeaderFieldList list_header_fields(std::span<const std::uint8_t> bytes, const BmpLayout& layout) {
    // Arrays must be picked out first, since a single layout cannot describe several elements.
    if (starts_os2_bitmap_array(bytes)) return list_array_fields(bytes);
    HeaderFieldList list;
    list.kind = layout.kind;
    add_header_fields(list, bytes, layout);
    return list;
}

}  // namespace pelscan
