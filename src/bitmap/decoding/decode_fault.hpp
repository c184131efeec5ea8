#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelscan {

// A fault met in the pixels while decoding them. The check report turns
// each into a finding, in this order.
enum class DecodeFaultKind {
    rle_overrun,           // a code writes past its row's stride or past the last row
    rle_run_into_padding,  // a code writes into a row's padding columns only
    rle_delta_outside,     // a delta moves above the top row or right of the last column
    rle_end_missing,       // the codes run out before an end-of-bitmap code (no offset)
    // Uncompressed pixels run past the end of the file (offset: its size); a
    // last row that lacks only its padding is no fault of the pixels.
    pixels_cut,
    index_past_table,      // a defined pixel's index lies past the colour table
    bits_outside_masks,    // a 16- or 32-bit pixel has bits no mask covers
    unused_byte_set,       // an uncompressed 32-bit pixel's fourth byte (unused) is not 0
    rle_pixels_undefined,  // the codes leave pixels undefined (offset: the first code)
    huffman_bad_code,      // Huffman 1D bits that are no code: the picture ends there
    huffman_overrun,       // a Huffman 1D run goes past the end of its row
    huffman_end_missing,   // the Huffman 1D stream ends before the last row (no offset)
    // A 64-bit pixel has a channel below 0 or above 1.0 (offset: the pixel),
    // shown clipped; not a fault of the file, but worth telling.
    channel_outside_range,
};

// How many kinds there are: counted from the last.
inline constexpr std::size_t kDecodeFaultKinds =
    static_cast<std::size_t>(DecodeFaultKind::channel_outside_range) + 1;

struct DecodeFault {
    DecodeFaultKind kind;
    std::int64_t offset = -1;  // the byte at fault, or -1 where there is no single place

    bool operator==(const DecodeFault&) const = default;
};

// The faults of one decode: the first of each kind, in the order of DecodeFaultKind.
class DecodeFaults {
  public:
    using const_iterator = std::vector<DecodeFault>::const_iterator;

    // Notes a fault unless one of its kind is already noted.
    void note(DecodeFaultKind kind, std::int64_t offset = -1);
    bool has(DecodeFaultKind kind) const { return find(kind) != nullptr; }
    // The offset of the fault of `kind`; -1 where there is none or it has no place.
    std::int64_t offset(DecodeFaultKind kind) const;

    bool empty() const { return list_.empty(); }
    const_iterator begin() const { return list_.begin(); }
    const_iterator end() const { return list_.end(); }
    bool operator==(const DecodeFaults&) const = default;

  private:
    const DecodeFault* find(DecodeFaultKind kind) const;

    std::vector<DecodeFault> list_;
};

}  // namespace pelscan
