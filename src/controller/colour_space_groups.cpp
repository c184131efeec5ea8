/*
 * Turns what a bitmap says about its colour space into groups of named fields, each tied to the
 * bytes it came from. The report is read once; its kind decides whether endpoints and gammas are
 * added, and a linked file or a profile adds further lines to the same group. A second group,
 * built from the profile's own field entries, is placed ahead of it. Offsets count from the start
 * of the file's bytes, not from the header or profile that holds the field.
 */
#include "controller/colour_space_groups.hpp"

#include <variant>

#include "bitmap/format/icc_profile.hpp"
#include "bitmap/text/text_format.hpp"
#include "reports/colour_space_report.hpp"
#include "reports/icc_profile_fields.hpp"
#include "texts/messages.hpp"

namespace pelscan {

namespace {

namespace ih = bmp::info_header;

// The two kinds without a name of their own share the unknown text. `none` doesn't get this far
// from colour_space_groups, which returns before asking for a name.
std::string space_text(const ColourSpace& space) {
    switch (space.kind) {
        case ColourSpaceKind::calibrated:
            return std::string(messages::kColourSpaceCalibrated);
        case ColourSpaceKind::srgb:
            return "sRGB";
        case ColourSpaceKind::windows:
            return std::string(messages::kColourSpaceWindows);
        case ColourSpaceKind::linked:
            return std::string(messages::kColourSpaceLinked);
        case ColourSpaceKind::embedded:
            return std::string(messages::kColourSpaceEmbedded);
        case ColourSpaceKind::none:
        case ColourSpaceKind::unknown:
            break;
    }
    return std::string(messages::kColourSpaceUnknown);
}

// Leaves `raw` at its default, unlike profile_group, which fills it from the entry.
StructureField line(std::string_view name, std::int64_t offset, std::int64_t size,
                    std::string value) {
    StructureField field;
    field.name = name;
    field.offset = offset;
    field.size = size;
    field.value = std::move(value);
    return field;
}

// `info` is the file offset of the info header, to which the field offsets are added. Call it for
// a calibrated space only, as the caller does.
void add_calibration(const ColourSpace& space, std::int64_t info, StructureGroup& group) {
    constexpr std::string_view kNames[3] = {messages::kEndpointRed, messages::kEndpointGreen,
                                            messages::kEndpointBlue};
    for (std::size_t c = 0; c < 3; ++c) {
        // Each endpoint takes 12 bytes, stored red, green, blue: green (c = 1) starts 12 bytes
        // after bV4Endpoints and blue (c = 2) 24 bytes after it.
        group.fields.push_back(line(kNames[c],
                                    info + ih::bV4Endpoints.offset + 12 * std::int64_t(c), 12,
                                    chromaticity_text(space.chromaticities[c])));
    }
    // One line stands for all three gammas: it starts at the red one and spans 3 × 4 = 12 bytes.
    group.fields.push_back(line(messages::kGammas, info + ih::bV4GammaRed.offset, 12,
                                fixed_text(space.gammas[0], 4) + " " +
                                    fixed_text(space.gammas[1], 4) + " " +
                                    fixed_text(space.gammas[2], 4)));
}

// The first line covers the whole profile and is added even when the profile can't be parsed, with
// a message in place of the description. The lines after it point at single header fields inside
// that range: for a profile at offset 1000, the version is at 1008 and the device class at 1012.
void add_profile(const IccProfile& icc, const ProfilePlace& place, StructureGroup& group) {
    const std::int64_t at = place.offset;
    group.fields.push_back(
        line(messages::kProfileDescription, at, place.size,
             icc.parsed ? icc.description : std::string(messages::kProfileNotReadable)));
    // Parsing and header completeness are separate tests, so an unparsed profile still gets its
    // header lines if the header is whole.
    if (!icc.header_complete) return;
    group.fields.push_back(line(messages::kProfileVersion, at + 8, 4, icc.version));
    group.fields.push_back(line(messages::kProfileDeviceClass, at + 12, 4, icc.device_class));
    group.fields.push_back(line(messages::kProfileColourSpace, at + 16, 4, icc.colour_space));
    group.fields.push_back(
        line(messages::kProfileConnectionSpace, at + 20, 4, icc.connection_space));
    // This is the size the profile states in its own first four bytes; the description line uses
    // the size from `place`, and the two can differ.
    group.fields.push_back(line(messages::kProfileSize, at, 4, decimal_text(icc.declared_size)));
    std::string tags;
    // The space goes before every signature but the first, so "desc" and "wtpt" become "desc
    // wtpt"; with no tags the line stays, with an empty value.
    for (const IccTag& tag : icc.tags) tags += (tags.empty() ? "" : " ") + tag.signature;
    group.fields.push_back(line(messages::kProfileTags, at + kIccHeaderSize, 4, tags));
}

StructureGroup profile_group(std::span<const std::uint8_t> bytes, const ColourSpace& space) {
    StructureGroup group{std::string(messages::kGroupIccProfile), {}};
    for (const HeaderFieldEntry& entry : icc_profile_fields(bytes, space)) {
        StructureField field;
        field.name = entry.name;
        field.offset = entry.offset;
        field.size = entry.size;
        field.raw = entry.raw;
        // An entry holding neither a number nor a string keeps an empty value, and its name, place
        // and raw bytes are still listed.
        if (const auto* number = std::get_if<std::int64_t>(&entry.value)) {
            field.value = decimal_text(*number);
        } else if (const auto* text = std::get_if<std::string>(&entry.value)) {
            field.value = *text;
        }
        group.fields.push_back(std::move(field));
    }
    return group;
}

}  // namespace

std::vector<StructureGroup> colour_space_groups(std::span<const std::uint8_t> bytes,
                                                const BmpLayout& layout) {
    std::vector<StructureGroup> groups;
    const ColourSpaceReport report = read_colour_space_report(bytes, layout);
    const ColourSpace& space = report.space;
    // Only `none` yields no groups at all; an unknown kind still gets a group that says so.
    if (space.kind == ColourSpaceKind::none) return groups;
    // The info header follows the file header, and `base` shifts both to where the bitmap starts
    // in the bytes.
    const std::int64_t info = layout.base + bmp::kFileHeaderSize;
    StructureGroup group{std::string(messages::kGroupColourSpace), {}};
    group.fields.push_back(
        line(messages::kColourSpaceName, info + ih::bV4CSType.offset, 4, space_text(space)));
    if (space.kind == ColourSpaceKind::calibrated) add_calibration(space, info, group);
    if (report.linked) {
        group.fields.push_back(line(messages::kLinkedFile, space.profile.offset, space.profile.size,
                                    report.linked->name));
    }
    if (report.profile) add_profile(*report.profile, space.profile, group);
    // The profile's own fields first: the バイト tab names a byte by the first field holding it.
    StructureGroup profile = profile_group(bytes, space);
    // A group without fields is dropped here, so profile_group needn't check whether there is a
    // profile.
    if (!profile.fields.empty()) groups.push_back(std::move(profile));
    groups.push_back(std::move(group));
    return groups;
}

}  // namespace pelscan
