#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pelscan {

// Copies the ICC profile `source` (a whole BMP file) embeds into `out`, a
// file with a V5 header made by encode_bmp: the profile's bytes unchanged
// after the pixels, bV4CSType PROFILE_EMBEDDED, bV5Intent as the source
// gives it, bV5ProfileData, bV5ProfileSize and bfSize to match. Changes
// nothing and returns false when the source embeds no profile that lies in
// it, `out` has no V5 header, or the file would pass 4 GiB.
bool embed_source_profile(std::span<const std::uint8_t> source, std::vector<std::uint8_t>& out);

}  // namespace pelscan
