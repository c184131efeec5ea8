#pragma once

#include <cstdint>
#include <string_view>

#include "bitmap/format/bmp_rules.hpp"

namespace pelscan::messages {

// A compression method in the window's words ("非圧縮", "RLE8 (8 ビットの
// ランレングス)"), by what `code` means under a header of `kind`: OS/2 2.x
// headers give 3 and 4 their own methods. Empty for a code that names no method.
std::string_view compression_name(std::uint32_t code, HeaderKind kind);

}  // namespace pelscan::messages
