/*
 * Reads the colour space a BMP layout declares, together with any linked name or ICC profile
 * stored in the file, and turns the result into labelled lines. read_colour_space_report does the
 * reading and colour_space_lines the wording, so the second needs the report but not the file's
 * bytes. Profile bytes are touched only after their range has been compared with the size of the
 * span at hand.
 */
#include "reports/colour_space_report.hpp"

#include "bitmap/text/text_format.hpp"

namespace pelscan {

namespace {

// Indexed in step with the chromaticities and gammas of ColourSpace, so the order matters.
constexpr const char* kChannelNames[3] = {"red", "green", "blue"};

// An unknown kind shows the raw type number. `none` shares that branch to complete the switch, but
// colour_space_lines returns before calling this for it.
std::string space_line(const ColourSpace& space) {
    switch (space.kind) {
        case ColourSpaceKind::calibrated:
            return "calibrated RGB";
        case ColourSpaceKind::srgb:
            return "sRGB";
        case ColourSpaceKind::windows:
            return "Windows default (sRGB)";
        case ColourSpaceKind::linked:
            return "linked profile at " + decimal_text(space.profile.offset) + ", " +
                   decimal_text(space.profile.size) + " bytes";
        case ColourSpaceKind::embedded:
            return "embedded ICC profile at " + decimal_text(space.profile.offset) + ", " +
                   decimal_text(space.profile.size) + " bytes";
        case ColourSpaceKind::none:
        case ColourSpaceKind::unknown:
            break;
    }
    return "unknown (bV4CSType " + decimal_text(space.cs_type) + ")";
}

// Adds four lines: an endpoint for each channel, then the three gammas together on one line.
void add_calibration(const ColourSpace& space, std::vector<ColourSpaceLine>& lines) {
    for (std::size_t c = 0; c < 3; ++c) {
        lines.push_back({std::string(kChannelNames[c]) + " endpoint",
                         chromaticity_text(space.chromaticities[c])});
    }
    lines.push_back({"gammas", fixed_text(space.gammas[0], 4) + " " +
                                   fixed_text(space.gammas[1], 4) + " " +
                                   fixed_text(space.gammas[2], 4)});
}

// A profile with an incomplete header gives a single line, since the fields below would have
// nothing to show. One with a whole header that did not parse still lists its header fields, with
// a placeholder for the description.
void add_profile(const IccProfile& profile, std::vector<ColourSpaceLine>& lines) {
    if (!profile.header_complete) {
        lines.push_back({"profile", "shorter than an ICC header"});
        return;
    }
    lines.push_back({"description", profile.parsed ? profile.description : "(not readable)"});
    lines.push_back({"version", profile.version});
    lines.push_back({"device class",
                     profile.device_class + " (" + icc_class_meaning(profile.device_class) + ")"});
    lines.push_back({"profile colour space", profile.colour_space});
    lines.push_back({"connection space", profile.connection_space});
    lines.push_back({"profile size", decimal_text(profile.declared_size)});
    std::string tags;
    // The separator goes before every signature but the first, so "desc" and "wtpt" become "desc
    // wtpt" with no space at either end.
    for (const IccTag& tag : profile.tags) tags += (tags.empty() ? "" : " ") + tag.signature;
    lines.push_back({"tags", tags.empty() ? "none" : tags});
}

}  // namespace

// The result is a view into `bytes`, not a copy, so it must not outlive the caller's buffer.
std::span<const std::uint8_t> embedded_profile_bytes(std::span<const std::uint8_t> bytes,
                                                     const ColourSpace& space) {
    const ProfilePlace& place = space.profile;
    // subspan does not check its range, so this test has to come first. A profile at offset 138 of
    // 3144 bytes needs a span of at least 3282 bytes; ending exactly at the end of the file is
    // allowed.
    if (space.kind != ColourSpaceKind::embedded || !place.in_file ||
        place.offset + place.size > static_cast<std::int64_t>(bytes.size())) {
        return {};
    }
    return bytes.subspan(static_cast<std::size_t>(place.offset),
                         static_cast<std::size_t>(place.size));
}

ColourSpaceReport read_colour_space_report(std::span<const std::uint8_t> bytes,
                                           const BmpLayout& layout) {
    ColourSpaceReport report;
    report.space = read_colour_space(layout);
    const ProfilePlace& place = report.space.profile;
    // Both below 2^34.
    const bool in_bytes =
        place.in_file && place.offset + place.size <= static_cast<std::int64_t>(bytes.size());
    // The declared space is kept, so the report can still say where the profile is meant to be,
    // while `linked` and `profile` stay empty.
    if (!in_bytes) return report;
    const auto profile =
        bytes.subspan(static_cast<std::size_t>(place.offset), static_cast<std::size_t>(place.size));
    // The kinds exclude each other, so at most one of the two optionals is filled. Other kinds
    // leave both empty.
    if (report.space.kind == ColourSpaceKind::linked) report.linked = read_linked_name(profile);
    if (report.space.kind == ColourSpaceKind::embedded) report.profile = read_icc_profile(profile);
    return report;
}

std::string chromaticity_text(const Chromaticity& xy) {
    if (!xy.defined) return "undefined";
    return "x " + fixed_text(xy.x, 4) + " y " + fixed_text(xy.y, 4);
}

// The colour space line comes first, and the details follow only where the report has them. A
// linked or embedded profile whose bytes were out of range thus gives that one line alone.
std::vector<ColourSpaceLine> colour_space_lines(const ColourSpaceReport& report) {
    std::vector<ColourSpaceLine> lines;
    const ColourSpace& space = report.space;
    if (space.kind == ColourSpaceKind::none) return lines;
    lines.push_back({"colour space", space_line(space)});
    if (space.kind == ColourSpaceKind::calibrated) add_calibration(space, lines);
    if (report.linked) lines.push_back({"linked file", report.linked->name});
    if (report.profile) add_profile(*report.profile, lines);
    return lines;
}

}  // namespace pelscan
