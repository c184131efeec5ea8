#pragma once

#include <cstdint>
#include <vector>

namespace pelscan {

// The complete bytes of the BMP file that the preview was loaded from; empty
// when the preview shows nothing. Written back to files unchanged.
struct PreviewPicture {
    std::vector<std::uint8_t> bytes;

    bool empty() const { return bytes.empty(); }
};

}  // namespace pelscan
