#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "reports/byte_map.hpp"
#include "reports/finding_catalogue.hpp"

namespace pelscan {

// One thing the check found, at the byte or field at fault.
struct Finding {
    FindingCode code;
    std::int64_t offset = -1;  // a byte inside the file, or -1 when there is no single place
    std::int64_t length = -1;  // how many bytes it covers, when that is worth saying (a gap)

    const FindingKind& kind() const { return finding_kind(code); }
};

// What is wrong with a file, and what is worth knowing about it: errors
// first, then warnings, then infos, each in file order.
struct CheckReport {
    std::vector<Finding> findings;

    bool has(FindingCode code) const;
    // Whether any finding is of `severity` or worse.
    bool has_at_least(Severity severity) const;
};

// Checks every part of a BMP file: headers, masks, colour table, pixel data,
// profile and the bytes between them, down to the pixels when the headers
// leave them readable. Never reads outside `bytes`.
CheckReport check_bmp(std::span<const std::uint8_t> bytes);

// The same with the decoder's report and the byte map of these very bytes
// already made (by decode_bmp and map_bytes), so that neither is made twice.
CheckReport check_bmp(std::span<const std::uint8_t> bytes, const DecodeReport& decoded,
                      const ByteMap& map);

// Whether the pixels can hold a fault the check finds by decoding them: always,
// unless they are plain rows every value of which is sound (a colour table
// with an entry for every index, masks that cover every bit, or 24-bit colour;
// 64-bit channels may lie outside 0..1).
bool pixels_can_hold_fault(const BmpLayout& layout);

// The same for the file at `path`; a file that cannot be read gives the one
// finding cannot-read.
CheckReport check_bmp_file(const std::string& path);

}  // namespace pelscan
