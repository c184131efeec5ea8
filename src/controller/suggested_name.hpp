#pragma once

#include <string>
#include <string_view>

namespace pelscan {

// The name a Save dialog offers for a file made from the opened one:
// "NAME-repaired.bmp" beside "NAME.bmp" for the tail "-repaired.bmp".
std::string suggested_name(const std::string& opened, std::string_view tail);

}  // namespace pelscan
