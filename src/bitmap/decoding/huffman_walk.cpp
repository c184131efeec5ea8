/*
 * Turns a Huffman 1D bit stream into rows of index 0 and 1. For each row, walk_huffman skips
 * end-of-line codes, lets decode_row turn alternating white and black runs into pixels, and hands
 * the row to the sink. The bit position lives in BitStream and moves on only when a code is
 * matched or an end of line is skipped, so a failed lookup leaves it at the start of that code.
 * The sink gets every row asked for, even after the stream has ended or broken.
 */
#include "bitmap/decoding/huffman_walk.hpp"

#include "bitmap/decoding/huffman_codes.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace pelscan {

namespace {

using namespace huffman_codes;

// Bounds the search in read_code and sizes the table, so a longer code would index past its end.
constexpr int kLongestCode = 13;
constexpr int kEndOfLineZeros = 11;

// A code's run by (1 << length) | code, -1 for no code.
class CodeTable {
  public:
    CodeTable(const char* const* terminating, const char* const* make_up) {
        runs_.fill(-1);
        for (int i = 0; i < 64; ++i) put(terminating[i], i);
        // Make-up codes count in steps of 64: entry 0 is 64 pixels and entry 26 is 1728. The
        // shared ones carry on from 1792 to 2560.
        for (int i = 0; i < 27; ++i) put(make_up[i], 64 * (i + 1));
        for (int i = 0; i < 13; ++i) put(kExtendedMakeUp[i], 1792 + 64 * i);
    }
    int run(int length, int code) const {
        // The 1 put in front keeps codes of different length apart: 011 is found at 8 + 3 = 11 and
        // 0011 at 16 + 3 = 19.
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
    static const CodeTable table(kWhiteTerminating.data(), kWhiteMakeUp.data());
    return table;
}

const CodeTable& black_codes() {
    static const CodeTable table(kBlackTerminating.data(), kBlackMakeUp.data());
    return table;
}

// The stream's bits, top bit of each byte first, read a window at a time.
class BitStream {
  public:
    // An end before the start is raised to the start, which makes an empty stream.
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
        // A bit outside the window loads a new one that begins at the byte wanted.
        if (offset < window_start_ ||
            offset >= window_start_ + static_cast<std::int64_t>(window_.size())) {
            const std::span<const std::uint8_t> bytes = source_.read(offset, kWindow);
            window_.assign(bytes.begin(), bytes.end());
            window_start_ = offset;
            if (window_.empty()) {  // the file shrank
                // The stream now ends at this bit, so later peeks at or past it give -1 without
                // another read.
                end_bit_ = b;
                return -1;
            }
        }
        // Bit 10 of the file is in byte 1, shifted down by 7 - 2 = 5.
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

// These results are negative so that read_code can return them beside runs, which start at 0.
constexpr int kEndOfLine = -1;  // eleven 0 bits ahead: not consumed
constexpr int kCut = -2;        // the stream ends inside the code
constexpr int kBad = -3;        // no code of the table

// Tries one bit more at a time. No code is the beginning of another, so the first match is the
// right one, and only a match consumes bits.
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
        // Tested at eleven zeros, before the search runs on to thirteen bits and calls them a bad
        // code.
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
        // Fewer than eleven zeros may begin the next run's code, so they are left unread.
        if (zeros < kEndOfLineZeros) return;
        // Fifteen zeros and a 1 skip 16 bits; the loop then looks for another end of line straight
        // after.
        bits.skip(zeros + (bit == 1 ? 1 : 0));
        if (bit < 0) return;
    }
}

// The codes of one row from x = 0; false when the picture ends here.
bool decode_row(BitStream& bits, std::int64_t width, const EncodedRow& row, std::int64_t& x,
                DecodeFaults& faults) {
    // A row starts with white, so one that begins in black opens with a white run of 0.
    int colour = 0;
    while (x < width) {
        // Taken before any make-up code, so all pixels of a run share the position where its first
        // code starts.
        const std::int64_t code_at = bits.position();
        std::int64_t run = 0;
        for (;;) {
            const int r = read_code(bits, colour == 0 ? white_codes() : black_codes());
            if (r == kEndOfLine) return true;  // a short row: its last pixels stay undefined
            if (r == kCut) {
                faults.note(DecodeFaultKind::huffman_end_missing);
                return false;
            }
            if (r == kBad) {
                faults.note(DecodeFaultKind::huffman_bad_code, bits.position() / 8);
                return false;
            }
            // Make-up codes add up until a code below 64 closes the run: 192 and then 8 give 200
            // pixels. If the row ends before that closing code, the run draws nothing.
            run += r;
            if (r < 64) break;
        }
        if (run > width - x) faults.note(DecodeFaultKind::huffman_overrun, code_at / 8);
        // A run past the edge is noted and clipped: at x = 90 of 100, a run of 20 writes 10
        // pixels.
        const std::int64_t end = x + std::min(run, width - x);
        // `x` is the caller's count of defined pixels, so it is right even when a later code
        // fails.
        for (; x < end; ++x) {
            const auto i = static_cast<std::size_t>(x);
            row.indices[i] = static_cast<std::uint8_t>(colour);
            row.defined[i] = 1;
            row.origins[i] = code_at;
        }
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
        // After a failure no more bits are read, and the remaining rows go out with 0 defined
        // pixels.
        if (going) {
            skip_ends_of_line(bits);
            if (bits.at_end()) {
                faults.note(DecodeFaultKind::huffman_end_missing);
                going = false;
            } else {
                going = decode_row(bits, width, row, defined, faults);
            }
        }
        // A row that broke off is handed over too, with the pixels it got. The sink clears the
        // shared buffers, which the next row relies on.
        sink.row_done(r, defined);
    }
}

}  // namespace pelscan
