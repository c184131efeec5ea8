/*
 * Moves an ICC profile from one BMP file to another in two steps. source_profile copies the bytes
 * and the intent out of the source, so the result does not depend on the source buffer;
 * embed_profile later appends them to a finished file and points its V5 header at them.
 */
#include "conversions/profile_embedding.hpp"

#include "bitmap/format/bmp_format.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/colour_space.hpp"

namespace pelscan {

namespace {

namespace ih = bmp::info_header;

// Overwrites four bytes already present at offset, lowest byte first as BMP fields are stored; it
// never grows the vector.
void put_u32(std::vector<std::uint8_t>& bytes, std::int64_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(offset) + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

std::optional<SourceProfile> source_profile(std::span<const std::uint8_t> source) {
    const ColourSpace space = read_colour_space(read_bmp_layout(source));
    const ProfilePlace& place = space.profile;
    // The range is checked against the real file size because subspan below does no checking of
    // its own.
    if (space.kind != ColourSpaceKind::embedded || !place.in_file ||
        place.offset + place.size > static_cast<std::int64_t>(source.size())) {
        return std::nullopt;
    }
    const auto bytes = source.subspan(static_cast<std::size_t>(place.offset),
                                      static_cast<std::size_t>(place.size));
    return SourceProfile{{bytes.begin(), bytes.end()}, space.intent};
}

bool embed_profile(const SourceProfile& profile, std::vector<std::uint8_t>& out) {
    const BmpLayout target = read_bmp_layout(out);
    // Both tests come before any write: the fields patched below must already exist inside out.
    if (target.kind != HeaderKind::v5 || !target.header_complete) return false;
    const auto start = static_cast<std::int64_t>(out.size());
    const auto size = static_cast<std::int64_t>(profile.bytes.size());
    if (start + size > std::int64_t{0xFFFFFFFF}) return false;
    out.insert(out.end(), profile.bytes.begin(), profile.bytes.end());
    const std::int64_t info = bmp::kFileHeaderSize;
    put_u32(out, info + ih::bV4CSType.offset, bmp::kCsProfileEmbedded);
    put_u32(out, info + ih::bV5Intent.offset, profile.intent);
    // The header counts the profile's position from the info header, not the file start: with a
    // 14-byte file header, a profile appended at byte 1000 is stored as 986.
    put_u32(out, info + ih::bV5ProfileData.offset, static_cast<std::uint32_t>(start - info));
    put_u32(out, info + ih::bV5ProfileSize.offset, static_cast<std::uint32_t>(size));
    put_u32(out, bmp::file_header::bfSize.offset, static_cast<std::uint32_t>(out.size()));
    return true;
}

}  // namespace pelscan
