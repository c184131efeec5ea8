#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/file_picture_rows.hpp"
#include "reports/file_diff.hpp"

namespace pelscan {

// Which pixels of the opened file's picture differ from the other file's,
// one bit a pixel, top row first; pixels outside the area both pictures
// have are not marked.
struct DifferenceMask {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::vector<std::uint64_t> bits;

    DifferenceMask() = default;
    DifferenceMask(std::int64_t w, std::int64_t h)
        : width(w), height(h), bits(static_cast<std::size_t>((w * h + 63) / 64)) {}

    bool differs(std::int64_t x, std::int64_t y) const {
        const auto i = static_cast<std::size_t>(y * width + x);
        return ((bits[i / 64] >> (i % 64)) & 1) != 0;
    }
    void mark(std::int64_t x, std::int64_t y) {
        const auto i = static_cast<std::size_t>(y * width + x);
        bits[i / 64] |= std::uint64_t{1} << (i % 64);
    }
};

// What ファイルと比較 found: the comparison of the opened file (a) with
// another (b), and the differing pixels over the picture the structure
// window shows for the opened file (`image`).
struct FileDiffResult {
    std::string a_path;
    std::string b_path;
    FileDiff diff;
    std::shared_ptr<const DecodedImage> image;
    // Or the picture of a large file that the window reads as it shows it.
    std::shared_ptr<const FilePictureRows> file_picture;
    std::shared_ptr<const DifferenceMask> mask;  // null when the opened file has no picture
};

}  // namespace pelscan
