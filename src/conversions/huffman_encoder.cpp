/*
 * Appends Huffman codes, spelled as strings of '0' and '1', to the caller's vector bit by bit.
 * row() splits a row into runs, put_run() picks the codes and put() packs them. Bits left over
 * carry into the next row, so rows do not start on byte boundaries, and finish() has to come after
 * the last one.
 */
#include "conversions/huffman_encoder.hpp"

#include <algorithm>
#include <string>

#include "bitmap/decoding/huffman_codes.hpp"

namespace pelscan {

namespace {

constexpr std::int64_t kMakeUpStep = 64;
constexpr std::int64_t kLongestMakeUp = 2560;
constexpr std::int64_t kFirstExtended = 1792;

}  // namespace

void HuffmanEncoder::put(const char* code) {
    for (; *code != '\0'; ++code) {
        pending_ = (pending_ << 1) | static_cast<std::uint32_t>(*code - '0');
        if (++pending_bits_ == 8) {
            out_.push_back(static_cast<std::uint8_t>(pending_));
            pending_ = 0;
            pending_bits_ = 0;
        }
    }
}

void HuffmanEncoder::put_run(std::int64_t run, int colour) {
    using namespace huffman_codes;
    const auto& terminating = colour == 0 ? kWhiteTerminating : kBlackTerminating;
    const auto& make_up = colour == 0 ? kWhiteMakeUp : kBlackMakeUp;
    while (run >= kMakeUpStep) {
        // A run of 2700 takes the code for 2560, then the one for 128, and leaves 12 to the
        // terminating code.
        const std::int64_t step = std::min(run, kLongestMakeUp) / kMakeUpStep * kMakeUpStep;
        const auto k = static_cast<std::size_t>(step / kMakeUpStep - 1);
        put(step >= kFirstExtended
                ? kExtendedMakeUp[static_cast<std::size_t>((step - kFirstExtended) / kMakeUpStep)]
                : make_up[k]);
        run -= step;
    }
    // Sent even when 0 is left, since the terminating code ends the run.
    put(terminating[static_cast<std::size_t>(run)]);
}

void HuffmanEncoder::row(std::span<const std::uint8_t> indices) {
    put(huffman_codes::kEndOfLine);
    int colour = 0;
    std::size_t x = 0;
    while (x < indices.size()) {
        // A row that starts with index 1 gets a white run of length 0 first.
        std::size_t end = x;
        while (end < indices.size() && (indices[end] != 0 ? 1 : 0) == colour) ++end;
        put_run(static_cast<std::int64_t>(end - x), colour);
        colour ^= 1;
        x = end;
    }
    if (indices.empty()) put_run(0, 0);
}

void HuffmanEncoder::finish() {
    if (pending_bits_ > 0)
        put(std::string(static_cast<std::size_t>(8 - pending_bits_), '0').c_str());
}

}  // namespace pelscan
