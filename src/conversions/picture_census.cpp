/*
 * Gathers in one pass over the pixels what the choice of a form depends on: the number of distinct
 * colours, the first of them in order of appearance, the values each channel takes, and the pixels
 * that are translucent or undefined. Indexed pictures are counted through the table entries they
 * use, others pixel by pixel; both feed the same colour counter.
 */
#include "conversions/picture_census.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "bitmap/decoding/rgba_word.hpp"
#include "conversions/colour_index_map.hpp"

namespace pelscan {

namespace {

// Counts distinct colours: opaque ones in a bit per 24-bit colour (2 MiB),
// the rest, which are few in most pictures, kept and sorted at the end.
class ColourCount {
  public:
    ColourCount() : opaque_((std::size_t{1} << 24) / 64) {}
    void add(const std::uint8_t* rgba) {
        std::uint32_t word;
        std::memcpy(&word, rgba, 4);
        // Neighbouring pixels are often equal, and this skips the lookup for them.
        if (has_last_ && word == last_) return;
        last_ = word;
        has_last_ = true;
        if (rgba[3] == 255) {
            // Colour 200 is bit 8 of element 3. The mask drops alpha because that byte is the high
            // end of the word on little-endian machines.
            const std::uint32_t rgb = word & 0xFFFFFF;
            std::uint64_t& bits = opaque_[rgb / 64];
            const std::uint64_t bit = std::uint64_t{1} << (rgb % 64);
            if ((bits & bit) != 0) return;
            bits |= bit;
            ++opaque_count_;
        } else {
            translucent_.push_back(word);
        }
        // A new opaque colour gets here once, but a translucent one comes again whenever another
        // colour stood in between.
        first_.add(word);
    }
    std::int64_t total() {
        // std::unique drops only neighbouring duplicates, so equal words must be sorted together
        // first.
        std::sort(translucent_.begin(), translucent_.end());
        const auto end = std::unique(translucent_.begin(), translucent_.end());
        return opaque_count_ + (end - translucent_.begin());
    }
    std::vector<std::uint32_t> first() const { return first_.colours(); }

  private:
    std::vector<std::uint64_t> opaque_;
    std::int64_t opaque_count_ = 0;
    std::vector<std::uint32_t> translucent_;
    std::uint32_t last_ = 0;
    bool has_last_ = false;
    ColourIndexMap first_;
};

void note_levels(PictureCensus& census, const std::uint8_t* rgba) {
    for (std::size_t c = 0; c < 4; ++c) census.levels[c].set(rgba[c]);
}

// An indexed picture: which indices are used, in the order they first
// appear, and then their colours (opaque, as every table entry is).
PictureCensus indexed_census(const DecodedImage& image, bool drop_alpha) {
    PictureCensus census;
    std::array<bool, 256> used{};
    std::vector<std::uint8_t> order;
    bool black_for_undefined = false;
    const std::size_t pixels = image.pixel_count();
    const std::uint8_t* indices = image.indices.data();
    for (std::size_t i = 0; i < pixels; ++i) {
        if (!image.undefined.empty() && !image.defined(i)) {
            if (drop_alpha) {
                black_for_undefined = true;
            } else {
                ++census.undefined;
            }
            continue;
        }
        // Each index is noted once, but two indices may share a colour: if 3 and 7 are both red,
        // ColourCount makes them one.
        if (!used[indices[i]]) {
            used[indices[i]] = true;
            order.push_back(indices[i]);
        }
    }
    ColourCount count;
    for (const std::uint8_t index : order) {
        const auto* rgba = reinterpret_cast<const std::uint8_t*>(&image.palette[index]);
        note_levels(census, rgba);
        count.add(rgba);
    }
    // Black for undefined pixels is added after the table's colours, wherever those pixels lie,
    // and adds nothing to the count if the picture already uses opaque black.
    if (black_for_undefined) {
        const std::uint8_t black[4] = {0, 0, 0, 255};
        note_levels(census, black);
        count.add(black);
    }
    census.colours = count.total();
    census.first_colours = count.first();
    return census;
}

}  // namespace

PictureCensus take_census(const DecodedImage& image, bool drop_alpha) {
    if (image.indexed()) return indexed_census(image, drop_alpha);
    PictureCensus census;
    ColourCount count;
    const auto width = static_cast<std::size_t>(image.width);
    std::vector<std::uint8_t> rgba(4 * width);
    std::vector<std::uint8_t> defined(width);
    for (std::int64_t y = 0; y < image.height; ++y) {
        source_row(image, y, rgba, defined);
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = &rgba[4 * x];
            // With drop_alpha every pixel counts as opaque, undefined ones included, so neither
            // translucent nor undefined pixels are recorded. Without it, undefined pixels add no
            // colour and no levels.
            if (drop_alpha) {
                pixel[3] = 255;
            } else if (defined[x] == 0) {
                ++census.undefined;
                continue;
            }
            if (pixel[3] != 255) ++census.translucent;
            note_levels(census, pixel);
            count.add(pixel);
        }
    }
    census.colours = count.total();
    census.first_colours = count.first();
    return census;
}

}  // namespace pelscan
