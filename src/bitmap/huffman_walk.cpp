/*
 * Decodes a stream of run-length codes into rows of 0 and 1 pixels. The code strings become lookup
 * tables on first use; walk_huffman then goes row by row, skipping end-of-line codes and letting
 * decode_row read runs through read_code. They share one BitStream, whose position moves on only
 * by skip, so a lookup that fails leaves its bits in place for the next step. Once the stream is
 * spent or broken, the remaining rows are still handed to the sink, with no pixels defined.
 */
#include "bitmap/huffman_walk.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace pelscan {

namespace {

// clang-format off
// White runs of 0 to 63 pixels, then the make-up codes for 64, 128, ... 1728.
constexpr const char* kWhiteTerminating[] = {
    "00110101", "000111", "0111", "1000", "1011", "1100", "1110", "1111", "10011", "10100",
    "00111", "01000", "001000", "000011", "110100", "110101", "101010", "101011", "0100111",
    "0001100", "0001000", "0010111", "0000011", "0000100", "0101000", "0101011", "0010011",
    "0100100", "0011000", "00000010", "00000011", "00011010", "00011011", "00010010",
    "00010011", "00010100", "00010101", "00010110", "00010111", "00101000", "00101001",
    "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101",
    "01011000", "01011001", "01011010", "01011011", "01001010", "01001011", "00110010",
    "00110011", "00110100"
};

constexpr const char* kWhiteMakeUp[] = {
    "11011", "10010", "010111", "0110111", "00110110", "00110111", "01100100", "01100101",
    "01101000", "01100111", "011001100", "011001101", "011010010", "011010011", "011010100",
    "011010101", "011010110", "011010111", "011011000", "011011001", "011011010", "011011011",
    "010011000", "010011001", "010011010", "011000", "010011011"
};

// Black runs, the same way.
constexpr const char* kBlackTerminating[] = {
    "0000110111", "010", "11", "10", "011", "0011", "0010", "00011", "000101", "000100",
    "0000100", "0000101", "0000111", "00000100", "00000111", "000011000", "0000010111",
    "0000011000", "0000001000", "00001100111", "00001101000", "00001101100", "00000110111",
    "00000101000", "00000010111", "00000011000", "000011001010", "000011001011", "000011001100",
    "000011001101", "000001101000", "000001101001", "000001101010", "000001101011",
    "000011010010", "000011010011", "000011010100", "000011010101", "000011010110",
    "000011010111", "000001101100", "000001101101", "000011011010", "000011011011",
    "000001010100", "000001010101", "000001010110", "000001010111", "000001100100",
    "000001100101", "000001010010", "000001010011", "000000100100", "000000110111",
    "000000111000", "000000100111", "000000101000", "000001011000", "000001011001",
    "000000101011", "000000101100", "000001011010", "000001100110", "000001100111"
};

constexpr const char* kBlackMakeUp[] = {
    "0000001111", "000011001000", "000011001001", "000001011011", "000000110011",
    "000000110100", "000000110101", "0000001101100", "0000001101101", "0000001001010",
    "0000001001011", "0000001001100", "0000001001101", "0000001110010", "0000001110011",
    "0000001110100", "0000001110101", "0000001110110", "0000001110111", "0000001010010",
    "0000001010011", "0000001010100", "0000001010101", "0000001011010", "0000001011011",
    "0000001100100", "0000001100101"
};

// Make-up codes for 1792 to 2560 pixels, shared by both colours.
constexpr const char* kExtendedMakeUp[] = {
    "00000001000", "00000001100", "00000001101", "000000010010", "000000010011", "000000010100",
    "000000010101", "000000010110", "000000010111", "000000011100", "000000011101",
    "000000011110", "000000011111"
};
// clang-format on

constexpr int kLongestCode = 13;
constexpr int kEndOfLineZeros = 11;

// A code's run by (1 << length) | code, -1 for no code.
class CodeTable {
  public:
    // The leading 1 in the index keeps codes of different lengths apart: 11 lands at 7 and 011 at
    // 11, though both have the value 3.
    CodeTable(const char* const* terminating, const char* const* make_up) {
        // Zero cannot mark an empty place, because it is a run length of its own.
        runs_.fill(-1);
        for (int i = 0; i < 64; ++i) put(terminating[i], i);
        for (int i = 0; i < 27; ++i) put(make_up[i], 64 * (i + 1));
        for (int i = 0; i < 13; ++i) put(kExtendedMakeUp[i], 1792 + 64 * i);
    }
    int run(int length, int code) const {
        return runs_[static_cast<std::size_t>((1 << length) | code)];
    }

  private:
    void put(const char* bits, int run) {
        int code = 0;
        int length = 0;
        for (; bits[length] != '\0'; ++length) code = (code << 1) | (bits[length] - '0');
        runs_[static_cast<std::size_t>((1 << length) | code)] = static_cast<std::int16_t>(run);
    }
    std::array<std::int16_t, 1 << (kLongestCode + 1)> runs_{};
};

const CodeTable& white_codes() {
    static const CodeTable table(kWhiteTerminating, kWhiteMakeUp);
    return table;
}

const CodeTable& black_codes() {
    static const CodeTable table(kBlackTerminating, kBlackMakeUp);
    return table;
}

// The stream's bits, top bit of each byte first, read a window at a time.
class BitStream {
  public:
    // An end before the start is raised to it, which makes an empty stream rather than a negative
    // one.
    BitStream(ByteSource& source, std::int64_t start, std::int64_t end)
        : source_(source), bit_(8 * start), end_bit_(8 * std::max(start, end)) {}
    std::int64_t position() const { return bit_; }
    bool at_end() const { return bit_ >= end_bit_; }
    void skip(std::int64_t n) { bit_ = std::min(bit_ + n, end_bit_); }
    // The bit `ahead` bits on, or -1 past the end.
    int peek(std::int64_t ahead) {
        const std::int64_t b = bit_ + ahead;
        if (b >= end_bit_) return -1;
        const std::int64_t offset = b / 8;
        // A long look ahead can leave the window beyond the current bit, so a place before the
        // window reloads it too.
        if (offset < window_start_ ||
            offset >= window_start_ + static_cast<std::int64_t>(window_.size())) {
            const std::span<const std::uint8_t> bytes = source_.read(offset, kWindow);
            window_.assign(bytes.begin(), bytes.end());
            window_start_ = offset;
            if (window_.empty()) {  // the file shrank
                // Moving the end here makes later peeks and skips stop at the same bit.
                end_bit_ = b;
                return -1;
            }
        }
        // Bit 10 of the file, for example, is in byte 1 and is shifted down by 5.
        return (window_[static_cast<std::size_t>(offset - window_start_)] >> (7 - b % 8)) & 1;
    }

  private:
    static constexpr std::int64_t kWindow = 4096;
    ByteSource& source_;
    std::int64_t bit_;
    std::int64_t end_bit_;
    std::vector<std::uint8_t> window_;
    std::int64_t window_start_ = 0;
};

constexpr int kEndOfLine = -1;  // eleven 0 bits ahead: not consumed
constexpr int kCut = -2;        // the stream ends inside the code
constexpr int kBad = -3;        // no code of the table

// Tries ever longer prefixes until one is a code. White bits 0111 miss at lengths 1 to 3 and match
// at 4, giving a run of 2. Only a match consumes bits; the three negative results leave the
// position at the start of the code.
int read_code(BitStream& bits, const CodeTable& table) {
    int code = 0;
    for (int length = 1; length <= kLongestCode; ++length) {
        const int bit = bits.peek(length - 1);
        if (bit < 0) return kCut;
        code = (code << 1) | bit;
        const int run = table.run(length, code);
        if (run >= 0) {
            bits.skip(length);
            return run;
        }
        // No code in the tables begins with eleven zeros, so this cannot hide one. The zeros stay
        // unread because skip_ends_of_line must count them in full.
        if (length == kEndOfLineZeros && code == 0) return kEndOfLine;
    }
    return kBad;
}

// Skips end-of-line codes and the fill bits before them (any run of eleven
// or more 0 bits, with its 1, or to the end of the stream).
void skip_ends_of_line(BitStream& bits) {
    for (;;) {
        std::int64_t zeros = 0;
        int bit = 0;
        while ((bit = bits.peek(zeros)) == 0) ++zeros;
        // A shorter row of zeros may open a code, as in 00000010 for 29 white pixels.
        if (zeros < kEndOfLineZeros) return;
        bits.skip(zeros + (bit == 1 ? 1 : 0));
        if (bit < 0) return;
    }
}

// The codes of one row from x = 0; false when the picture ends here.
bool decode_row(BitStream& bits, std::int64_t width, const EncodedRow& row, std::int64_t& x,
                DecodeFaults& faults) {
    int colour = 0;
    while (x < width) {
        // Taken before any make-up code, so every pixel of a run points to the first code of that
        // run.
        const std::int64_t code_at = bits.position();
        std::int64_t run = 0;
        // Make-up codes add up until a code below 64 closes the run: 200 white pixels are 010111
        // (192) and then 10011 (8). If the stream fails between them, the part already added is
        // dropped.
        for (;;) {
            const int r = read_code(bits, colour == 0 ? white_codes() : black_codes());
            if (r == kEndOfLine) return true;  // a short row: its last pixels stay undefined
            if (r == kCut) {
                faults.note(DecodeFaultKind::huffman_end_missing);
                return false;
            }
            if (r == kBad) {
                // The position is still at the start of the code that failed, which may come after
                // make-up codes of the same run.
                faults.note(DecodeFaultKind::huffman_bad_code, bits.position() / 8);
                return false;
            }
            run += r;
            if (r < 64) break;
        }
        if (run > width - x) faults.note(DecodeFaultKind::huffman_overrun, code_at / 8);
        // A run that is too long is clipped: with 10 pixels to a row, x at 8 and a run of 5, two
        // pixels are written.
        const std::int64_t end = x + std::min(run, width - x);
        for (; x < end; ++x) {
            const auto i = static_cast<std::size_t>(x);
            row.indices[i] = static_cast<std::uint8_t>(colour);
            row.defined[i] = 1;
            row.origins[i] = code_at;
        }
        // The colour turns even after a run of 0, which is how a row begins with black.
        colour ^= 1;
    }
    return true;
}

}  // namespace

void walk_huffman(ByteSource& source, std::int64_t start, std::int64_t end, std::int64_t width,
                  std::int64_t rows, const EncodedRow& row, EncodedRowSink& sink,
                  DecodeFaults& faults) {
    BitStream bits(source, start, end);
    bool going = true;
    for (std::int64_t r = 0; r < rows; ++r) {
        std::int64_t defined = 0;
        if (going) {
            skip_ends_of_line(bits);
            // Checked after the skip, so that a stream with nothing but end-of-line codes left
            // counts as ended.
            if (bits.at_end()) {
                faults.note(DecodeFaultKind::huffman_end_missing);
                going = false;
            } else {
                // defined counts up by reference, so a row broken off midway still reports the
                // pixels it got.
                going = decode_row(bits, width, row, defined, faults);
            }
        }
        sink.row_done(r, defined);
    }
}

}  // namespace pelscan
