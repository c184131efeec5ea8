#include "reports/direct_colour_tally.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pelscan {

namespace {

constexpr std::uint32_t kColours = std::uint32_t{1} << 24;
constexpr std::size_t kSeenWords = kColours / 64;  // 2^18 words: 2 MiB
// Channel sums are gathered in 32-bit lanes over blocks this long, which keeps
// each lane below 2^32 (1024 values of at most 255), and then added up in 64 bits.
constexpr std::int64_t kChannelBlock = 4096;

inline std::uint32_t colour_of(const std::uint8_t* rgba) {
    return (std::uint32_t{rgba[0]} << 16) | (std::uint32_t{rgba[1]} << 8) | rgba[2];
}

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Zeroed memory straight from the system, page by page as it is first
// written. A block of a huge page or more is aligned to huge pages and asked
// to live on them (only advice: where it is refused the pages are small).
class ZeroedBlock {
  public:
    explicit ZeroedBlock(std::size_t bytes) {
        if (bytes < kHugePage) {
            data_ = std::calloc(bytes == 0 ? 1 : bytes, 1);
            if (data_ == nullptr) throw std::bad_alloc();
            return;
        }
        // Room to move the start up to the next huge page boundary.
        length_ = (bytes + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
        void* p =
            ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        mapped_ = p;
        const auto start = reinterpret_cast<std::uintptr_t>(p);
        data_ = reinterpret_cast<void*>((start + kHugePage - 1) / kHugePage * kHugePage);
#ifdef MADV_HUGEPAGE
        ::madvise(data_, length_ - kHugePage, MADV_HUGEPAGE);
#endif
    }
    ~ZeroedBlock() {
        if (mapped_ != nullptr) {
            ::munmap(mapped_, length_);
        } else {
            std::free(data_);
        }
    }
    ZeroedBlock(const ZeroedBlock&) = delete;
    ZeroedBlock& operator=(const ZeroedBlock&) = delete;

    template <typename T>
    T* as() const {
        return static_cast<T*>(data_);
    }

  private:
    void* data_ = nullptr;
    void* mapped_ = nullptr;  // the whole mapping of a large block
    std::size_t length_ = 0;
};

// What the colours used 256 times or more have counted beyond their one-byte
// counters, in multiples of 256, by colour. Open addressing, kept at most half full.
class OverflowCounts {
  public:
    void add(std::uint32_t colour, std::uint64_t n) {
        if (2 * (used_ + 1) > keys_.size()) grow();
        std::size_t slot = find(colour);
        if (keys_[slot] == kEmpty) {
            keys_[slot] = colour;
            ++used_;
        }
        values_[slot] += n;
    }

    std::uint64_t at(std::uint32_t colour) const {
        if (keys_.empty()) return 0;
        const std::size_t slot = find(colour);
        return keys_[slot] == colour ? values_[slot] : 0;
    }

    std::size_t size() const { return used_; }

    // Calls f(colour, value) for every colour held.
    template <typename F>
    void each(F f) const {
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i] != kEmpty) f(keys_[i], values_[i]);
        }
    }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;  // colours stay below 2^24

    std::size_t find(std::uint32_t colour) const {
        const std::size_t mask = keys_.size() - 1;
        std::size_t slot = static_cast<std::size_t>((colour * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (keys_[slot] != kEmpty && keys_[slot] != colour) slot = (slot + 1) & mask;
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

}  // namespace

struct DirectColourTally::Tables {
    ZeroedBlock seen_block{kSeenWords * sizeof(std::uint64_t)};
    ZeroedBlock counts_block{kColours};
    std::uint64_t* seen = seen_block.as<std::uint64_t>();
    std::uint8_t* counts = counts_block.as<std::uint8_t>();  // modulo 256
    OverflowCounts overflow;

    // n more pixels of one colour.
    void count(std::uint32_t colour, std::uint64_t n) {
        seen[colour >> 6] |= std::uint64_t{1} << (colour & 63);
        const std::uint64_t total = counts[colour] + n;
        counts[colour] = static_cast<std::uint8_t>(total & 0xFF);
        if (total > 0xFF) overflow.add(colour, total & ~std::uint64_t{0xFF});
    }

    std::int64_t count_of(std::uint32_t colour) const {
        return static_cast<std::int64_t>(counts[colour] + overflow.at(colour));
    }
};

DirectColourTally::DirectColourTally() : tables_(std::make_unique<Tables>()) {
    std::memset(low_, 0xFF, sizeof low_);
    std::memset(high_, 0, sizeof high_);
}

DirectColourTally::~DirectColourTally() = default;

void DirectColourTally::add_channels(const std::uint8_t* rgba, std::int64_t pixels) {
    while (pixels >= 4) {
        const std::int64_t block = std::min(pixels / 4 * 4, kChannelBlock);
        std::uint32_t sums[16] = {};
        std::uint8_t low[16];
        std::uint8_t high[16];
        std::memcpy(low, low_, sizeof low);
        std::memcpy(high, high_, sizeof high);
        // Lane j of each 16 bytes is always channel j % 4; the compiler turns this into vector
        // code.
        for (std::int64_t i = 0; i < block * 4; i += 16) {
            for (int j = 0; j < 16; ++j) {
                const std::uint8_t v = rgba[i + j];
                sums[j] += v;
                low[j] = std::min(low[j], v);
                high[j] = std::max(high[j], v);
            }
        }
        for (int j = 0; j < 16; ++j) sums_[j % 4] += sums[j];
        std::memcpy(low_, low, sizeof low);
        std::memcpy(high_, high, sizeof high);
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
    const std::uint8_t* rgba = row.rgba.data();
    const std::uint8_t* defined = row.defined.data();
    const auto width = static_cast<std::int64_t>(row.defined.size());
    Tables& t = *tables_;
    const bool whole = all_defined(row);
    if (whole) add_channels(rgba, width);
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
        const std::uint32_t colour = colour_of(pixel);
        if (run != 0 && colour == previous) {
            ++run;
            continue;
        }
        if (run != 0) t.count(previous, run);
        previous = colour;
        run = 1;
    }
    if (run != 0) t.count(previous, run);
    defined_pixels_ += width - undefined;
    return undefined;
}

DirectColourSummary DirectColourTally::summary() const {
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
    const Tables& t = *tables_;
    for (std::size_t w = 0; w < kSeenWords; ++w)
        summary.distinct += __builtin_popcountll(t.seen[w]);

    // Most used first, equal counts in ascending colour order.
    std::vector<ColourCount>& top = summary.top;
    auto offer = [&](std::uint32_t colour, std::int64_t count) {
        const ColourCount entry{colour, count};
        const auto before = [](const ColourCount& a, const ColourCount& b) {
            return a.count > b.count || (a.count == b.count && a.rgb < b.rgb);
        };
        if (top.size() == kTopColours && !before(entry, top.back())) return;
        top.insert(std::upper_bound(top.begin(), top.end(), entry, before), entry);
        if (top.size() > kTopColours) top.pop_back();
    };
    if (t.overflow.size() >= kTopColours) {
        // Every colour used 256 times or more is in the overflow table, and
        // every other colour is used fewer times: the most used are all there.
        t.overflow.each(
            [&](std::uint32_t colour, std::uint64_t) { offer(colour, t.count_of(colour)); });
        return summary;
    }
    for (std::size_t w = 0; w < kSeenWords; ++w) {
        for (std::uint64_t bits = t.seen[w]; bits != 0; bits &= bits - 1) {
            const auto colour = static_cast<std::uint32_t>(w * 64 + __builtin_ctzll(bits));
            offer(colour, t.count_of(colour));
        }
    }
    return summary;
}

}  // namespace pelscan
