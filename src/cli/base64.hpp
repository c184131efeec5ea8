#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelscan::cli {

// The bytes in base64 (RFC 4648, with padding).
std::string base64_text(const unsigned char* bytes, std::size_t size);

// The bytes base64 text stands for; nothing when it is not base64 with padding.
std::optional<std::string> bytes_of_base64(std::string_view text);

}  // namespace pelscan::cli
