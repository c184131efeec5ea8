#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelscan {

// The ICC profile a BMP file embeds, as convert copies it into its output.
struct SourceProfile {
    std::vector<std::uint8_t> bytes;
    std::uint32_t intent = 0;  // bV5Intent as the source gives it
};

// The profile `source` (a whole BMP file) embeds; nothing when it embeds none
// that lies in it. Taken before the source is let go, so that the rest of a
// conversion need not hold the source file.
std::optional<SourceProfile> source_profile(std::span<const std::uint8_t> source);

// Copies `profile` into `out`, a file with a V5 header made by encode_bmp:
// the profile's bytes unchanged after the pixels, bV4CSType PROFILE_EMBEDDED,
// bV5Intent, bV5ProfileData, bV5ProfileSize and bfSize to match. Changes
// nothing and returns false when `out` has no V5 header or the file would
// pass 4 GiB.
bool embed_profile(const SourceProfile& profile, std::vector<std::uint8_t>& out);

}  // namespace pelscan
