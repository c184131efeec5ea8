#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelscan {

// The complete bytes of the BMP file that the preview was loaded from; empty
// when the preview shows nothing. Written back to files unchanged.
struct PreviewPicture {
    std::vector<std::uint8_t> bytes;
    // The working file the picture was made as ("PELSCAN.BMP" after モノクロ,
    // "PELSCANR.BMP" after 回転); empty when it is the opened file.
    std::string working_file = {};

    bool empty() const { return bytes.empty(); }
};

}  // namespace pelscan
