/*
 * Lists the header fields and tag table entries of an ICC profile embedded in a bitmap, in the
 * same entry form as the bitmap's own headers. icc_profile_fields checks that the whole profile
 * lies in the file, cuts it out, and passes it with its start to profile_field and tag_field.
 * Those two read at offsets within the profile but report offsets within the file, and they rely
 * on the caller for bounds.
 */
#include "reports/icc_profile_fields.hpp"

#include <algorithm>
#include <string_view>

#include "bitmap/format/icc_profile.hpp"
#include "bitmap/text/byte_glyph.hpp"
#include "bitmap/text/hex_text.hpp"
#include "bitmap/text/text_format.hpp"

namespace pelscan {

namespace {

// Chooses how profile_field shows the bytes; a number of more than four bytes is shown as hex.
enum class IccValue { number, signature, version, date };

// The offset counts from the start of the profile.
struct IccField {
    std::string_view name;
    int offset;
    int size;
    IccValue value;
};

// The ICC header's fields, big-endian numbers.
constexpr IccField kIccHeader[] = {
    {"profile size", 0, 4, IccValue::number},
    {"preferred CMM", 4, 4, IccValue::signature},
    {"version", 8, 4, IccValue::version},
    {"device class", 12, 4, IccValue::signature},
    {"colour space", 16, 4, IccValue::signature},
    {"connection space", 20, 4, IccValue::signature},
    {"date and time", 24, 12, IccValue::date},
    {"signature", 36, 4, IccValue::signature},
    {"platform", 40, 4, IccValue::signature},
    {"flags", 44, 4, IccValue::number},
    {"device maker", 48, 4, IccValue::signature},
    {"device model", 52, 4, IccValue::number},
    {"device attributes", 56, 8, IccValue::number},
    {"rendering intent", 64, 4, IccValue::number},
    {"illuminant", 68, 12, IccValue::number},
    {"creator", 80, 4, IccValue::signature},
    {"profile ID", 84, 16, IccValue::number},
    {"tag count", 128, 4, IccValue::number},
};

// Reads at most the first eight bytes, as many as the result can hold; an empty span gives 0. The
// bytes 00 00 02 0C give 524.
std::uint64_t big_endian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (const std::uint8_t b : bytes.first(std::min<std::size_t>(bytes.size(), 8))) {
        value = value << 8 | b;
    }
    return value;
}

// Needs twelve bytes: six 16-bit numbers for year, month, day, hour, minute and second. They are
// shown as stored, without a check that they form a real date.
std::string date_text(std::span<const std::uint8_t> b) {
    const auto part = [&](std::size_t i, int width) {
        // 07 E8 gives 2024. Widths are minimums: a month of 3 becomes "03", while a number with
        // more digits is kept whole.
        const std::string digits = decimal_text(static_cast<std::int64_t>(b[i] << 8 | b[i + 1]));
        // Padded in front by construction: GCC 12 takes insert(0, "0") for an overlapping copy.
        const auto pad =
            static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size())));
        return std::string(pad, '0') + digits;
    };
    return part(0, 4) + "-" + part(2, 2) + "-" + part(4, 2) + " " + part(6, 2) + ":" + part(8, 2) +
           ":" + part(10, 2);
}

// The field must lie inside `profile`, so `missing` is never set here.
HeaderFieldEntry profile_field(std::span<const std::uint8_t> profile, std::int64_t start,
                               const IccField& layout) {
    HeaderFieldEntry entry;
    entry.name = "ICC " + std::string(layout.name);
    entry.offset = start + layout.offset;
    entry.size = layout.size;
    const auto field = profile.subspan(static_cast<std::size_t>(layout.offset),
                                       static_cast<std::size_t>(layout.size));
    entry.raw = hex_bytes_text(field, " ");
    switch (layout.value) {
        case IccValue::signature:
            entry.value = escaped_bytes_text(field);
            break;
        // The second byte holds two numbers of four bits each: 04 30 reads as "4.3.0". The last
        // two bytes show only in the raw text.
        case IccValue::version:
            entry.value = decimal_text(field[0]) + "." + decimal_text(field[1] >> 4) + "." +
                          decimal_text(field[1] & 0x0F);
            break;
        case IccValue::date:
            entry.value = date_text(field);
            break;
        case IccValue::number:
            // Longer fields stay text because a signed 64-bit value cannot hold all of them, the
            // 16-byte profile ID for one.
            if (layout.size <= 4) {
                entry.value = static_cast<std::int64_t>(big_endian(field));
            } else {
                entry.value = hex_bytes_text(field, "");
            }
            break;
    }
    return entry;
}

// The entry's offset and size are those of the row in the tag table; where the tag's data lies is
// told in the meaning.
HeaderFieldEntry tag_field(std::span<const std::uint8_t> profile, std::int64_t start,
                           const IccTag& tag, std::int64_t index) {
    HeaderFieldEntry entry;
    entry.name = "ICC tag[" + decimal_text(index) + "] " + tag.signature;
    entry.offset = start + tag.entry;
    entry.size = static_cast<int>(kIccTagEntrySize);
    entry.raw = hex_bytes_text(profile.subspan(static_cast<std::size_t>(tag.entry),
                                               static_cast<std::size_t>(kIccTagEntrySize)),
                               " ");
    entry.value = tag.signature;
    entry.meaning = "at " + decimal_text(tag.offset) + ", " + decimal_text(tag.size) + " bytes";
    return entry;
}

}  // namespace

std::vector<HeaderFieldEntry> icc_profile_fields(std::span<const std::uint8_t> bytes,
                                                 const ColourSpace& space) {
    std::vector<HeaderFieldEntry> fields;
    const ProfilePlace& place = space.profile;
    // A linked profile is left out, as it holds a file name and not ICC data. The end is also
    // checked against `bytes`, because the subspan below must not reach past it.
    if (space.kind != ColourSpaceKind::embedded || !place.in_file ||
        place.offset + place.size > static_cast<std::int64_t>(bytes.size())) {
        return fields;
    }
    const auto profile =
        bytes.subspan(static_cast<std::size_t>(place.offset), static_cast<std::size_t>(place.size));
    for (const IccField& layout : kIccHeader) {
        // The table is in offset order, so the first field that does not fit ends it. A profile of
        // exactly 128 bytes lists everything up to the profile ID but no tag count, which would
        // end at 132.
        if (layout.offset + layout.size > place.size) break;
        fields.push_back(profile_field(profile, place.offset, layout));
    }
    const IccProfile icc = read_icc_profile(profile);
    // Caps the list, so a profile with 2000 tags yields 1024 entries.
    const auto count =
        std::min<std::int64_t>(static_cast<std::int64_t>(icc.tags.size()), kMostProfileTags);
    for (std::int64_t i = 0; i < count; ++i) {
        fields.push_back(
            tag_field(profile, place.offset, icc.tags[static_cast<std::size_t>(i)], i));
    }
    return fields;
}

}  // namespace pelscan
