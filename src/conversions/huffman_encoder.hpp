#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pelscan {

// Writes rows of 1-bit indices as OS/2 Huffman 1D codes (the modified
// Huffman runs of fax group 3): each row an end-of-line code, then runs
// that start with white (index 0) and take turns, top bit of each byte first.
class HuffmanEncoder {
  public:
    explicit HuffmanEncoder(std::vector<std::uint8_t>& out) : out_(out) {}
    void row(std::span<const std::uint8_t> indices);
    // Fills the last byte with 0 bits.
    void finish();

  private:
    void put(const char* code);
    void put_run(std::int64_t run, int colour);

    std::vector<std::uint8_t>& out_;
    std::uint32_t pending_ = 0;  // bits not yet a whole byte, in the low end
    int pending_bits_ = 0;
};

}  // namespace pelscan
