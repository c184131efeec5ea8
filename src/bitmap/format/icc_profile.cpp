/*
 * Turns an ICC profile's bytes into an IccProfile in two passes: reads at fixed offsets for the
 * header and tag table, then Little CMS opening the same bytes for a description. Both passes fill
 * the same IccProfile, and the length check in read_icc_profile is what lets read_header index
 * without checks of its own. Fewer than 128 bytes give a result that holds only defaults. When
 * Little CMS cannot open the profile, everything the first pass found is kept.
 */
#include "bitmap/format/icc_profile.hpp"

#include <lcms2.h>

#include <array>
#include <memory>

namespace pelscan {

namespace {

// Does no bounds check: the caller must know that at + 3 lies within the bytes. The bytes 00 00 02
// 0C give 524.
std::uint32_t big_endian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 |
           static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 3]);
}

// Four bytes as characters, anything unprintable as '?'.
std::string signature_text(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint8_t c = bytes[at + i];
        text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return text;
}

// Needs the full 128-byte header; the furthest read ends at byte 67.
void read_header(std::span<const std::uint8_t> bytes, IccProfile& profile) {
    profile.declared_size = big_endian(bytes, 0);
    const std::uint8_t major = bytes[8];
    // The minor version is the high half of byte 9 alone, so bytes 04 30 give "4.3".
    const std::uint8_t minor = bytes[9] >> 4;
    profile.version = std::to_string(major) + "." + std::to_string(minor);
    profile.device_class = signature_text(bytes, 12);
    profile.colour_space = signature_text(bytes, 16);
    profile.connection_space = signature_text(bytes, 20);
    profile.rendering_intent = big_endian(bytes, 64);
}

void read_tag_table(std::span<const std::uint8_t> bytes, IccProfile& profile) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    // Without the four count bytes after the header, tag_count stays 0 and tags stays empty.
    if (size < kIccHeaderSize + 4) return;
    profile.tag_count = big_endian(bytes, kIccHeaderSize);
    // Only the entries the bytes hold: a count of 2^32 - 1 costs nothing.
    const std::int64_t fit = (size - kIccHeaderSize - 4) / kIccTagEntrySize;
    // tag_count keeps the stored number even when fewer entries fit. With 156 bytes and a stored
    // count of 5, (156 - 128 - 4) / 12 = 2 entries are read, at 132 and 144.
    const std::int64_t count = std::min<std::int64_t>(profile.tag_count, fit);
    profile.tags.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t entry = kIccHeaderSize + 4 + i * kIccTagEntrySize;
        const auto at = static_cast<std::size_t>(entry);
        profile.tags.push_back({signature_text(bytes, at), entry, big_endian(bytes, at + 4),
                                big_endian(bytes, at + 8)});
    }
}

struct ContextDeleter {
    void operator()(cmsContext context) const { cmsDeleteContext(context); }
};

struct ProfileCloser {
    void operator()(void* handle) const { cmsCloseProfile(handle); }
};

// The handle is declared after the context, so it is destroyed first: a profile must be closed
// while the context it was opened in still exists.
void read_with_lcms(std::span<const std::uint8_t> bytes, IccProfile& profile) {
    // A context of its own: no shared error handler, safe on any thread.
    const std::unique_ptr<_cmsContext_struct, ContextDeleter> context(
        cmsCreateContext(nullptr, nullptr));
    if (!context) return;
    const std::unique_ptr<void, ProfileCloser> handle(cmsOpenProfileFromMemTHR(
        context.get(), bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
    if (!handle) return;
    // Set before the description is asked for, so a profile that opens but has no description
    // still counts as parsed.
    profile.parsed = true;
    std::array<char, 512> text{};
    const cmsUInt32Number length = cmsGetProfileInfoASCII(handle.get(), cmsInfoDescription, "en",
                                                          "US", text.data(), text.size());
    if (length > 0) profile.description = std::string(text.data());
}

}  // namespace

IccProfile read_icc_profile(std::span<const std::uint8_t> bytes) {
    IccProfile profile;
    profile.header_complete = static_cast<std::int64_t>(bytes.size()) >= kIccHeaderSize;
    if (!profile.header_complete) return profile;
    read_header(bytes, profile);
    read_tag_table(bytes, profile);
    // lcms2 takes sizes of 32 bits.
    if (bytes.size() <= 0xFFFFFFFFU) read_with_lcms(bytes, profile);
    return profile;
}

std::string icc_class_meaning(const std::string& device_class) {
    if (device_class == "scnr") return "input";
    if (device_class == "mntr") return "display";
    if (device_class == "prtr") return "output";
    if (device_class == "link") return "device link";
    if (device_class == "spac") return "colour space";
    if (device_class == "abst") return "abstract";
    if (device_class == "nmcl") return "named colour";
    return "unknown";
}

}  // namespace pelscan
