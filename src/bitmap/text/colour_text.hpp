#pragma once

#include <cstdint>
#include <string>

namespace pelscan {

// A colour as the window, the reports and the palette files write it: "#"
// and two upper-case hex digits per channel.

// "#RRGGBB"; `rgb` holds red in bits 16-23, and bits past 23 are ignored.
std::string colour_hex_text(std::uint32_t rgb);
std::string colour_hex_text(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// "#RRGGBBAA", for the places that show a colour's alpha.
std::string colour_hex_text(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                            std::uint8_t alpha);

}  // namespace pelscan
