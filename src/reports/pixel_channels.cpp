/*
 * Supplies the report wording for a pixel's channels; only the 64-bit linear layout has any, and
 * the Japanese lookup relies on the English one to decide that.
 */
#include "reports/pixel_channels.hpp"

#include "texts/messages.hpp"

namespace pelscan {

std::string_view pixel_channels_text(const PixelFormTraits& form) {
    switch (form.channels) {
        case ChannelLayout::bgra16_linear:
            return messages::kLinearChannelsEnglish;
        // With no default label, compilers can warn when a new layout is not handled.
        case ChannelLayout::none:
        case ChannelLayout::palette_index:
        case ChannelLayout::bgr8:
        case ChannelLayout::bit_masks:
        case ChannelLayout::stream:
            break;
    }
    return {};
}

std::string_view pixel_channels_japanese(const PixelFormTraits& form) {
    return pixel_channels_text(form).empty() ? std::string_view{} : messages::kLinearChannels;
}

std::string_view linear_channel_name(int byte_in_pixel) {
    constexpr std::string_view kNames[4] = {"B", "G", "R", "A"};
    // Byte 5 gives index 2, "R".
    return byte_in_pixel >= 0 && byte_in_pixel < 8 ? kNames[byte_in_pixel / 2] : std::string_view{};
}

}  // namespace pelscan
