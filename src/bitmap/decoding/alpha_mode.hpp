#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "bitmap/decoding/alpha_census.hpp"
#include "bitmap/decoding/mask_channel.hpp"

namespace pelscan {

// How a picture's alpha is taken when it is drawn.
enum class AlphaMode {
    // As the decoder gives it: alpha from an alpha mask under BI_BITFIELDS or
    // BI_ALPHABITFIELDS (straight, even when every pixel's is 0), opaque otherwise.
    automatic,
    ignore,  // every pixel opaque
    // The alpha bits as straight alpha: the declared mask, or without one the
    // bits no colour mask covers (a 32-bit BI_RGB pixel's fourth byte).
    use,
    premultiplied,  // the same bits, with the colours taken as already multiplied by them
};

// "auto", "ignore", "use", "premultiplied"; nothing for any other text.
std::optional<AlphaMode> alpha_mode_named(std::string_view name);

// Rewrites decoded RGBA rows for a mode, from the stored pixels behind them.
class AlphaRewriter {
  public:
    // `census`: the declaration of the picture (alpha_declaration); `bits`: 16 or 32, or
    // anything else for pictures whose rows have no stored alpha bits.
    AlphaRewriter(AlphaMode mode, const AlphaCensus& census, int bits);

    bool changes_pictures() const { return mode_ != AlphaMode::automatic; }
    // Whether the rewritten rows can hold alpha other than 0 and 255 (the
    // reduction weighs colours by it then).
    bool gives_alpha(bool decoded_alpha) const;
    // `rgba`: a row of `defined.size()` pixels; `stored`: its stored bytes
    // (empty where the row has none; then the decoded alpha is taken).
    void rewrite(std::span<std::uint8_t> rgba, std::span<const std::uint8_t> defined,
                 std::span<const std::uint8_t> stored) const;

  private:
    std::uint8_t stored_alpha(std::span<const std::uint8_t> stored, std::size_t x,
                              std::uint8_t decoded) const;

    AlphaMode mode_;
    MaskChannel alpha_;
    int bytes_ = 0;  // bytes a stored pixel, 0: none to read
};

}  // namespace pelscan
