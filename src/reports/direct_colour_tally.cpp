#include "reports/direct_colour_tally.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "bitmap/files/large_array.hpp"
#include "reports/colours_by_red.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelscan {

namespace {

constexpr std::uint32_t kColours = std::uint32_t{1} << 24;
// Channel sums are gathered in 16-bit lanes over blocks of this many pixels,
// which keeps each lane below 2^16 (256 values of at most 255), and then added
// up in 64 bits.
constexpr std::int64_t kChannelBlock = 1024;
// Pixels counted as they come between two looks at how the picture uses its colours.
constexpr std::int64_t kSamplePixels = std::int64_t{1} << 16;
// The counters are scanned in blocks of this many bytes.
constexpr std::size_t kScanBlock = 64;

// The counters are laid out red, blue, green (0xRRBBGG), the order in which
// the bytes of a pixel read as a little-endian word give them at once.
inline std::uint32_t counter_of(const std::uint8_t* rgba) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t word;
        std::memcpy(&word, rgba, sizeof word);
        return (word & 0xFF) << 16 | (word >> 8 & 0xFFFF);
    }
    return std::uint32_t{rgba[0]} << 16 | std::uint32_t{rgba[2]} << 8 | rgba[1];
}

// 0xRRGGBB
inline std::uint32_t colour_of_counter(std::uint32_t counter) {
    return (counter & 0xFF0000) | (counter & 0xFF) << 8 | (counter >> 8 & 0xFF);
}

// What the colours used 256 times or more have counted beyond their one-byte
// counters, in multiples of 256, by counter. Open addressing, kept at most half full.
class OverflowCounts {
  public:
    void add(std::uint32_t counter, std::uint64_t n) {
        if (2 * (used_ + 1) > keys_.size()) grow();
        std::size_t slot = find(counter);
        if (keys_[slot] == kEmpty) {
            keys_[slot] = counter;
            ++used_;
        }
        values_[slot] += n;
    }

    std::uint64_t at(std::uint32_t counter) const {
        if (keys_.empty()) return 0;
        const std::size_t slot = find(counter);
        return keys_[slot] == counter ? values_[slot] : 0;
    }

    std::size_t size() const { return used_; }

    // Calls f(counter, value) for every counter held.
    template <typename F>
    void each(F f) const {
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i] != kEmpty) f(keys_[i], values_[i]);
        }
    }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;  // counters stay below 2^24

    std::size_t find(std::uint32_t counter) const {
        const std::size_t mask = keys_.size() - 1;
        std::size_t slot = static_cast<std::size_t>((counter * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (keys_[slot] != kEmpty && keys_[slot] != counter) slot = (slot + 1) & mask;
        return slot;
    }

    void grow() {
        std::vector<std::uint32_t> keys = std::move(keys_);
        std::vector<std::uint64_t> values = std::move(values_);
        const std::size_t size = keys.empty() ? 64 : 2 * keys.size();
        keys_.assign(size, kEmpty);
        values_.assign(size, 0);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == kEmpty) continue;
            const std::size_t slot = find(keys[i]);
            keys_[slot] = keys[i];
            values_[slot] = values[i];
        }
    }

    std::vector<std::uint32_t> keys_;
    std::vector<std::uint64_t> values_;
    std::size_t used_ = 0;
};

bool all_defined(const DecodedRow& row) {
    return std::memchr(row.defined.data(), 0, row.defined.size()) == nullptr;
}

// The counters of kScanBlock colours from `counts`: how many are zero, and
// whether any reaches `floor` (1 to 255).
struct ScannedBlock {
    int zeros = 0;
    bool reaches = false;
};

ScannedBlock scan_block(const std::uint8_t* counts, int floor) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i v[4];
    __m128i zeros = zero;
    for (int i = 0; i < 4; ++i) {
        v[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(counts) + i);
        zeros = _mm_sub_epi8(zeros, _mm_cmpeq_epi8(v[i], zero));  // 0 to 4 in each byte
    }
    const __m128i sums = _mm_sad_epu8(zeros, zero);
    const __m128i high = _mm_max_epu8(_mm_max_epu8(v[0], v[1]), _mm_max_epu8(v[2], v[3]));
    const __m128i reach =
        _mm_cmpeq_epi8(_mm_max_epu8(high, _mm_set1_epi8(static_cast<char>(floor))), high);
    return {_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)),
            _mm_movemask_epi8(reach) != 0};
#else
    ScannedBlock block;
    for (std::size_t i = 0; i < kScanBlock; ++i) {
        block.zeros += counts[i] == 0 ? 1 : 0;
        block.reaches = block.reaches || counts[i] >= floor;
    }
    return block;
#endif
}

// Adds one to the counter of each key from `keys` on, and stops after the
// first counter that wraps to zero or at `end`; returns where it stopped.
// Apart from the rare wrap, the loop is free of calls, so that it keeps its
// pointers in registers.
[[gnu::noinline]] const std::uint16_t* count_until_wrap(std::uint8_t* counts,
                                                        const std::uint16_t* keys,
                                                        const std::uint16_t* end) {
    while (keys != end) {
        if (++counts[*keys++] == 0) break;
    }
    return keys;
}

// Most used first, equal counts in ascending colour order.
void offer(std::vector<ColourCount>& top, std::uint32_t colour, std::int64_t count) {
    const ColourCount entry{colour, count};
    const auto before = [](const ColourCount& a, const ColourCount& b) {
        return a.count > b.count || (a.count == b.count && a.rgb < b.rgb);
    };
    if (top.size() == DirectColourTally::kTopColours && !before(entry, top.back())) return;
    top.insert(std::upper_bound(top.begin(), top.end(), entry, before), entry);
    if (top.size() > DirectColourTally::kTopColours) top.pop_back();
}

}  // namespace

struct DirectColourTally::Tables {
    LargeArray<std::uint8_t> counts_block{kColours};
    std::uint8_t* counts = counts_block.data();  // modulo 256
    OverflowCounts overflow;
    std::unique_ptr<ColoursByRed> held;  // null while colours are counted as they come
    // Since the last look at the picture: pixels and runs counted as they
    // come, and the runs that found their counter at zero.
    std::int64_t pixels = 0;
    std::int64_t runs = 0;
    std::int64_t fresh = 0;

    // n more pixels of one colour.
    void count(std::uint32_t counter, std::uint64_t n) {
        const std::uint64_t total = counts[counter] + n;
        fresh += counts[counter] == 0 ? 1 : 0;
        ++runs;
        counts[counter] = static_cast<std::uint8_t>(total & 0xFF);
        if (total > 0xFF) overflow.add(counter, total & ~std::uint64_t{0xFF});
    }

    void count_held() {
        held->each([&](std::uint32_t red, const std::uint16_t* blue_green, std::size_t n) {
            std::uint8_t* red_counts = counts + (std::size_t{red} << 16);
            const std::uint16_t* end = blue_green + n;
            while (blue_green != end) {
                blue_green = count_until_wrap(red_counts, blue_green, end);
                const std::uint16_t last = blue_green[-1];
                if (red_counts[last] == 0) overflow.add(red << 16 | last, 256);
            }
        });
        held->clear();
    }

    // The distinct colours; the most used go to `top`.
    std::int64_t rank(std::vector<ColourCount>& top) const {
        std::int64_t distinct = 0;
        // The colours used 256 times or more first, with their whole counts;
        // the ranks do not depend on the order colours are offered in.
        overflow.each([&](std::uint32_t counter, std::uint64_t beyond) {
            if (counts[counter] == 0) ++distinct;  // not zero below: counted in the scan
            offer(top, colour_of_counter(counter),
                  static_cast<std::int64_t>(counts[counter] + beyond));
        });
        const bool any_overflow = overflow.size() != 0;
        for (std::uint32_t base = 0; base < kColours; base += kScanBlock) {
            // The least count that may still enter the top; past 255, none of the
            // counters of colours used fewer than 256 times can.
            const std::int64_t floor = top.size() < DirectColourTally::kTopColours
                                           ? 1
                                           : std::min<std::int64_t>(top.back().count, 256);
            const ScannedBlock block =
                scan_block(counts + base, static_cast<int>(std::min<std::int64_t>(floor, 255)));
            distinct += static_cast<std::int64_t>(kScanBlock) - block.zeros;
            if (!block.reaches || floor > 255) continue;
            for (std::uint32_t counter = base; counter < base + kScanBlock; ++counter) {
                if (counts[counter] < floor) continue;
                if (any_overflow && overflow.at(counter) != 0) continue;  // offered already
                offer(top, colour_of_counter(counter), counts[counter]);
            }
        }
        return distinct;
    }
};

DirectColourTally::DirectColourTally(Counting counting, std::size_t held)
    : tables_(std::make_unique<Tables>()), counting_(counting), held_(held) {
    if (counting == Counting::by_red) tables_->held = std::make_unique<ColoursByRed>(held_);
    std::memset(low_, 0xFF, sizeof low_);
    std::memset(high_, 0, sizeof high_);
}

DirectColourTally::~DirectColourTally() = default;

void DirectColourTally::add_channels(const std::uint8_t* rgba, std::int64_t pixels) {
    while (pixels >= 4) {
        const std::int64_t block = std::min(pixels / 4 * 4, kChannelBlock);
        // Byte lane j of each 16 bytes is always channel j % 4.
#if defined(__SSE2__)
        // The even bytes (red, blue) and the odd ones (green, alpha) summed in 16-bit lanes.
        const __m128i byte = _mm_set1_epi16(0x00FF);
        __m128i even = _mm_setzero_si128();
        __m128i odd = _mm_setzero_si128();
        __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low_));
        __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(high_));
        for (std::int64_t i = 0; i < block * 4; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + i));
            even = _mm_add_epi16(even, _mm_and_si128(v, byte));
            odd = _mm_add_epi16(odd, _mm_srli_epi16(v, 8));
            low = _mm_min_epu8(low, v);
            high = _mm_max_epu8(high, v);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(low_), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(high_), high);
        std::uint16_t even_sums[8];
        std::uint16_t odd_sums[8];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(even_sums), even);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(odd_sums), odd);
        for (int k = 0; k < 8; ++k) {
            sums_[2 * k % 4] += even_sums[k];
            sums_[(2 * k + 1) % 4] += odd_sums[k];
        }
#else
        std::uint16_t sums[16] = {};
        for (std::int64_t i = 0; i < block * 4; i += 16) {
            for (int j = 0; j < 16; ++j) {
                const std::uint8_t v = rgba[i + j];
                sums[j] = static_cast<std::uint16_t>(sums[j] + v);
                low_[j] = std::min(low_[j], v);
                high_[j] = std::max(high_[j], v);
            }
        }
        for (int j = 0; j < 16; ++j) sums_[j % 4] += sums[j];
#endif
        rgba += block * 4;
        pixels -= block;
    }
    for (; pixels > 0; --pixels, rgba += 4) add_channels_of_pixel(rgba);
}

void DirectColourTally::add_channels_of_pixel(const std::uint8_t* rgba) {
    for (int c = 0; c < 4; ++c) {
        sums_[c] += rgba[c];
        low_[c] = std::min(low_[c], rgba[c]);
        high_[c] = std::max(high_[c], rgba[c]);
    }
}

std::int64_t DirectColourTally::add_row(const DecodedRow& row) {
    const auto width = static_cast<std::int64_t>(row.defined.size());
    const bool whole = all_defined(row);
    if (whole) add_channels(row.rgba.data(), width);
    Tables& t = *tables_;
    if (t.held) {
        const std::int64_t undefined = hold_row(row, whole);
        defined_pixels_ += width - undefined;
        return undefined;
    }
    const std::int64_t undefined = count_row(row, whole);
    defined_pixels_ += width - undefined;
    t.pixels += width - undefined;
    if (t.pixels >= kSamplePixels) choose_counting();
    return undefined;
}

void DirectColourTally::choose_counting() {
    Tables& t = *tables_;
    // Short runs of mostly new colours: a picture of millions of colours,
    // whose colours are held back from here on.
    if (counting_ == Counting::adaptive && t.runs * 2 > t.pixels && t.fresh * 8 > t.pixels) {
        t.held = std::make_unique<ColoursByRed>(held_);
    }
    t.pixels = 0;
    t.runs = 0;
    t.fresh = 0;
}

std::int64_t DirectColourTally::count_row(const DecodedRow& row, bool whole) {
    const std::uint8_t* rgba = row.rgba.data();
    const std::uint8_t* defined = row.defined.data();
    const auto width = static_cast<std::int64_t>(row.defined.size());
    Tables& t = *tables_;
    std::int64_t undefined = 0;
    // Runs of one colour are counted at once.
    std::uint32_t previous = 0;
    std::uint64_t run = 0;
    for (std::int64_t x = 0; x < width; ++x) {
        if (!whole && defined[x] == 0) {
            ++undefined;
            continue;
        }
        const std::uint8_t* pixel = rgba + 4 * x;
        if (!whole) add_channels_of_pixel(pixel);
        const std::uint32_t counter = counter_of(pixel);
        if (run != 0 && counter == previous) {
            ++run;
            continue;
        }
        if (run != 0) t.count(previous, run);
        previous = counter;
        run = 1;
    }
    if (run != 0) t.count(previous, run);
    return undefined;
}

std::int64_t DirectColourTally::hold_row(const DecodedRow& row, bool whole) {
    const std::uint8_t* rgba = row.rgba.data();
    const std::uint8_t* defined = row.defined.data();
    const auto width = static_cast<std::size_t>(row.defined.size());
    Tables& t = *tables_;
    ColoursByRed& held = *t.held;
    std::int64_t undefined = 0;
    for (std::size_t x = 0; x < width;) {
        const std::size_t piece = std::min(width - x, held.capacity());
        if (!held.has_room(piece)) t.count_held();
        const std::size_t end = x + piece;
        if (whole) {
            for (; x < end; ++x) held.add(counter_of(rgba + 4 * x));
            continue;
        }
        for (; x < end; ++x) {
            if (defined[x] == 0) {
                ++undefined;
                continue;
            }
            add_channels_of_pixel(rgba + 4 * x);
            held.add(counter_of(rgba + 4 * x));
        }
    }
    return undefined;
}

DirectColourSummary DirectColourTally::summary() {
    Tables& t = *tables_;
    if (t.held) t.count_held();
    DirectColourSummary summary;
    summary.defined_pixels = defined_pixels_;
    if (defined_pixels_ == 0) return summary;
    for (int c = 0; c < 4; ++c) {
        ChannelSummary& channel = summary.channels[static_cast<std::size_t>(c)];
        channel.min = 255;
        channel.max = 0;
        for (int lane = c; lane < 16; lane += 4) {
            channel.min = std::min<int>(channel.min, low_[lane]);
            channel.max = std::max<int>(channel.max, high_[lane]);
        }
        channel.mean = static_cast<double>(sums_[c]) / static_cast<double>(defined_pixels_);
    }
    summary.distinct = t.rank(summary.top);
    return summary;
}

}  // namespace pelscan
