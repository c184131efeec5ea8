#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "bitmap/decoding/bmp_decoder.hpp"

namespace pelscan {

// One row of a picture as a viewer reads it.
struct PictureRow {
    std::span<const std::uint8_t> indices;  // indexed pictures: one index per pixel
    std::span<const std::uint8_t> rgba;     // direct colour: red, green, blue, alpha per pixel
    // The picture's undefined-pixel bits (as DecodedImage::undefined), pixel x
    // of this row being bit `first + x`; null where every pixel is defined.
    const std::uint64_t* undefined = nullptr;
    std::size_t first = 0;

    bool empty() const { return indices.empty() && rgba.empty(); }
    bool defined(std::int64_t x) const {
        const std::size_t i = first + static_cast<std::size_t>(x);
        return undefined == nullptr || ((undefined[i / 64] >> (i % 64)) & 1) == 0;
    }
    // The RGBA colour of pixel x, its index looked up in `palette`; 0,0,0,0 where undefined.
    std::array<std::uint8_t, 4> colour(const std::array<std::uint32_t, 256>& palette,
                                       std::int64_t x) const {
        std::array<std::uint8_t, 4> c{};
        if (!defined(x)) return c;
        const auto at = static_cast<std::size_t>(x);
        if (!indices.empty()) {
            std::memcpy(c.data(), &palette[indices[at]], 4);
        } else {
            std::memcpy(c.data(), &rgba[4 * at], 4);
        }
        return c;
    }
};

// A decoded picture read a row at a time, wherever its rows are kept: the
// whole picture in memory, or the file it is read from as it is shown.
class PictureRows {
  public:
    virtual ~PictureRows() = default;
    // The decoder's report and the colour of every index; its planes are
    // empty where the rows are not kept in memory.
    virtual const DecodedImage& picture() const = 0;
    virtual bool indexed() const = 0;
    // Row y (0 = top), valid until the next call; empty when it cannot be
    // read any more (its file has changed).
    virtual PictureRow row(std::int64_t y) = 0;
    // Whether the file the rows are read from has changed since it was opened.
    virtual bool file_changed() const { return false; }
};

// The rows of a picture decoded whole.
class WholePictureRows final : public PictureRows {
  public:
    explicit WholePictureRows(std::shared_ptr<const DecodedImage> image)
        : image_(std::move(image)) {}

    const DecodedImage& picture() const override { return *image_; }
    bool indexed() const override { return image_->indexed(); }
    PictureRow row(std::int64_t y) override;
    const std::shared_ptr<const DecodedImage>& image() const { return image_; }

  private:
    std::shared_ptr<const DecodedImage> image_;
};

}  // namespace pelscan
