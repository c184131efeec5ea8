#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reports/byte_annotations.hpp"

namespace pelscan::cli {

// Bytes a row of the dump shows.
inline constexpr std::int64_t kDumpRowBytes = 16;

// One row of the dump as text: the offset in hex, the bytes in hex, the same
// bytes as text (non-printable as "."), then each annotation on its own
// indented line. Appends to `out`, which the caller writes in large blocks.
void append_text_row(std::string& out, std::int64_t offset, std::span<const std::uint8_t> bytes,
                     const std::vector<ByteAnnotation>& annotations, std::int64_t file_size);

// The same as one line of JSON: `prefix` is the start of the object, up to and
// without its closing brace ({"file": ..., "schema": 1).
void append_json_row(std::string& out, std::string_view prefix, std::int64_t offset,
                     std::span<const std::uint8_t> bytes,
                     const std::vector<ByteAnnotation>& annotations, std::int64_t file_size);

}  // namespace pelscan::cli
