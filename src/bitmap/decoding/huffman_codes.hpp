#pragma once

#include <array>

// The modified Huffman codes of fax group 3 (ITU-T T.4), which OS/2 Huffman
// 1D bitmaps use: each code as its bits, first bit first.
namespace pelscan::huffman_codes {

// White runs of 0 to 63 pixels, then the make-up codes for 64, 128, ... 1728.
extern const std::array<const char*, 64> kWhiteTerminating;
extern const std::array<const char*, 27> kWhiteMakeUp;
// Black runs, the same way.
extern const std::array<const char*, 64> kBlackTerminating;
extern const std::array<const char*, 27> kBlackMakeUp;
// Make-up codes for 1792 to 2560 pixels, shared by both colours.
extern const std::array<const char*, 13> kExtendedMakeUp;

// Eleven 0 bits and a 1: the end-of-line code.
inline constexpr const char* kEndOfLine = "000000000001";

}  // namespace pelscan::huffman_codes
