/*
 * Replaces the alpha of decoded RGBA rows in place, using the bytes the file stores for the same
 * pixels. The constructor settles mode, mask and pixel size once; rewrite then goes through a row,
 * asks stored_alpha for each defined pixel's alpha, and for premultiplied pictures divides the
 * colours by it.
 */
#include "bitmap/decoding/alpha_mode.hpp"

#include <algorithm>

namespace pelscan {

std::optional<AlphaMode> alpha_mode_named(std::string_view name) {
    if (name == "auto") return AlphaMode::automatic;
    if (name == "ignore") return AlphaMode::ignore;
    if (name == "use") return AlphaMode::use;
    if (name == "premultiplied") return AlphaMode::premultiplied;
    return std::nullopt;
}

AlphaRewriter::AlphaRewriter(AlphaMode mode, const AlphaCensus& census, int bits)
    : mode_(mode), alpha_(census.mask) {
    // bytes_ stays 0 without an alpha mask or with any other bit count, and stored_alpha then
    // returns the decoded alpha.
    if (census.mask != 0 && (bits == 16 || bits == 32)) bytes_ = bits / 8;
}

bool AlphaRewriter::gives_alpha(bool decoded_alpha) const {
    switch (mode_) {
        case AlphaMode::automatic:
            return decoded_alpha;
        case AlphaMode::ignore:
            return false;
        case AlphaMode::use:
        case AlphaMode::premultiplied:
            break;
    }
    return bytes_ != 0 || decoded_alpha;
}

std::uint8_t AlphaRewriter::stored_alpha(std::span<const std::uint8_t> stored, std::size_t x,
                                         std::uint8_t decoded) const {
    const std::size_t at = x * static_cast<std::size_t>(bytes_);
    // The test takes in the pixel's last byte, so a row cut short by the end of the file is not
    // read past its span.
    if (bytes_ == 0 || at + static_cast<std::size_t>(bytes_) > stored.size()) return decoded;
    std::uint32_t v = std::uint32_t{stored[at]} | (std::uint32_t{stored[at + 1]} << 8);
    if (bytes_ == 4)
        v |= (std::uint32_t{stored[at + 2]} << 16) | (std::uint32_t{stored[at + 3]} << 24);
    return alpha_.value(v);
}

void AlphaRewriter::rewrite(std::span<std::uint8_t> rgba, std::span<const std::uint8_t> defined,
                            std::span<const std::uint8_t> stored) const {
    if (mode_ == AlphaMode::automatic) return;
    for (std::size_t x = 0; x < defined.size(); ++x) {
        if (defined[x] == 0) continue;  // undefined pixels stay transparent
        std::uint8_t* p = rgba.data() + 4 * x;
        if (mode_ == AlphaMode::ignore) {
            p[3] = 255;
            continue;
        }
        const std::uint8_t a = stored_alpha(stored, x, p[3]);
        p[3] = a;
        if (mode_ != AlphaMode::premultiplied || a == 255) continue;
        // Straight colour from premultiplied: c * 255 / a, rounded, at most 255.
        for (int c = 0; c < 3; ++c) {
            // With a = 128, c = 100 gives (25500 + 64) / 128 = 199, while c = 200 gives 398 and is
            // held at 255. Alpha 0 cannot be divided by and gives black.
            p[c] = a == 0 ? 0
                          : static_cast<std::uint8_t>(
                                std::min<unsigned>(255, (p[c] * 255U + a / 2U) / a));
        }
    }
}

}  // namespace pelscan
