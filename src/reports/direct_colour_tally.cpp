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

// What colours used 255 times or more add to their one-byte counters' 255,
// by rank. Open addressing, kept at most half full.
class OverflowCounts {
  public:
    void add(std::uint32_t rank, std::uint64_t n) {
        if (2 * (used_ + 1) > keys_.size()) grow();
        std::size_t slot = find(rank);
        if (keys_[slot] == kEmpty) {
            keys_[slot] = rank;
            ++used_;
        }
        values_[slot] += n;
    }

    std::uint64_t at(std::uint32_t rank) const {
        if (keys_.empty()) return 0;
        const std::size_t slot = find(rank);
        return keys_[slot] == rank ? values_[slot] : 0;
    }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;  // ranks stay below 2^24

    std::size_t find(std::uint32_t rank) const {
        const std::size_t mask = keys_.size() - 1;
        std::size_t slot = static_cast<std::size_t>((rank * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (keys_[slot] != kEmpty && keys_[slot] != rank) slot = (slot + 1) & mask;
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

struct CountingTables {
    const std::uint64_t* seen;
    const std::uint32_t* rank_before;  // per word of `seen`: colours in the words before it
    std::uint8_t* small;               // per colour present, by rank
    OverflowCounts* overflow;
};

[[gnu::always_inline]] inline void count_colour(const CountingTables& t, std::uint32_t colour,
                                                std::uint64_t n) {
    const std::uint32_t word = colour >> 6;
    const std::uint64_t below = (std::uint64_t{1} << (colour & 63)) - 1;
    const std::uint32_t rank =
        t.rank_before[word] +
        static_cast<std::uint32_t>(__builtin_popcountll(t.seen[word] & below));
    const std::uint64_t total = t.small[rank] + n;
    if (total < 255) {
        t.small[rank] = static_cast<std::uint8_t>(total);
    } else {
        t.small[rank] = 255;
        if (total > 255) t.overflow->add(rank, total - 255);
    }
}

// One row; runs of one colour are counted at once.
template <bool kAllDefined>
[[gnu::always_inline]] inline void count_row_with(const CountingTables& t, const DecodedRow& row) {
    const std::uint8_t* rgba = row.rgba.data();
    const std::uint8_t* defined = row.defined.data();
    const auto width = static_cast<std::int64_t>(row.defined.size());
    std::uint32_t previous = 0;
    std::uint64_t run = 0;
    for (std::int64_t x = 0; x < width; ++x) {
        if (!kAllDefined && defined[x] == 0) continue;
        const std::uint32_t colour = colour_of(rgba + 4 * x);
        if (run != 0 && colour == previous) {
            ++run;
            continue;
        }
        if (run != 0) count_colour(t, previous, run);
        previous = colour;
        run = 1;
    }
    if (run != 0) count_colour(t, previous, run);
}

void count_row_plain(const CountingTables& t, const DecodedRow& row, bool all_defined) {
    if (all_defined) {
        count_row_with<true>(t, row);
    } else {
        count_row_with<false>(t, row);
    }
}

// The same with the processor's population count instruction, where it has one.
__attribute__((target("popcnt"))) void count_row_popcnt(const CountingTables& t,
                                                        const DecodedRow& row, bool all_defined) {
    if (all_defined) {
        count_row_with<true>(t, row);
    } else {
        count_row_with<false>(t, row);
    }
}

bool all_defined(const DecodedRow& row) {
    return std::memchr(row.defined.data(), 0, row.defined.size()) == nullptr;
}

}  // namespace

struct DirectColourTally::Tables {
    // The bit set on the first huge page, the ranks on the second, so both
    // stay within two address translations.
    ZeroedBlock seen_and_ranks{kSeenWords * sizeof(std::uint64_t) + kHugePage};
    std::uint64_t* seen = seen_and_ranks.as<std::uint64_t>();
    std::uint32_t* rank_before = reinterpret_cast<std::uint32_t*>(seen + kSeenWords);
    std::unique_ptr<ZeroedBlock> small;  // from the second pass on
    OverflowCounts overflow;
    std::uint32_t distinct = 0;
    void (*count_row)(const CountingTables&, const DecodedRow&, bool) = count_row_plain;

    CountingTables counting() { return {seen, rank_before, small->as<std::uint8_t>(), &overflow}; }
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

void DirectColourTally::add_first_pass(const DecodedRow& row) {
    const std::uint8_t* rgba = row.rgba.data();
    const std::uint8_t* defined = row.defined.data();
    const auto width = static_cast<std::int64_t>(row.defined.size());
    std::uint64_t* seen = tables_->seen;
    if (all_defined(row)) {
        add_channels(rgba, width);
        defined_pixels_ += width;
        std::uint32_t previous = 0;
        for (std::int64_t x = 0; x < width; ++x) {
            const std::uint32_t colour = colour_of(rgba + 4 * x);
            // A run of one colour needs marking once.
            if (x != 0 && colour == previous) continue;
            previous = colour;
            seen[colour >> 6] |= std::uint64_t{1} << (colour & 63);
        }
        return;
    }
    for (std::int64_t x = 0; x < width; ++x) {
        if (defined[x] == 0) continue;
        const std::uint8_t* pixel = rgba + 4 * x;
        add_channels_of_pixel(pixel);
        ++defined_pixels_;
        const std::uint32_t colour = colour_of(pixel);
        seen[colour >> 6] |= std::uint64_t{1} << (colour & 63);
    }
}

void DirectColourTally::start_second_pass() {
    Tables& t = *tables_;
    std::uint32_t rank = 0;
    for (std::size_t w = 0; w < kSeenWords; ++w) {
        t.rank_before[w] = rank;
        rank += static_cast<std::uint32_t>(__builtin_popcountll(t.seen[w]));
    }
    t.distinct = rank;
    t.small = std::make_unique<ZeroedBlock>(rank);
    if (__builtin_cpu_supports("popcnt")) t.count_row = count_row_popcnt;
}

void DirectColourTally::add_second_pass(const DecodedRow& row) {
    tables_->count_row(tables_->counting(), row, all_defined(row));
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
    if (!t.small) return summary;
    summary.distinct = t.distinct;

    // Colours in ascending order: a later colour only displaces an earlier one
    // with a larger count, so equal counts stay in colour order.
    std::vector<ColourCount>& top = summary.top;
    std::uint32_t rank = 0;
    for (std::size_t w = 0; w < kSeenWords; ++w) {
        for (std::uint64_t bits = t.seen[w]; bits != 0; bits &= bits - 1, ++rank) {
            std::int64_t count = t.small->as<std::uint8_t>()[rank];
            if (count == 255) count += static_cast<std::int64_t>(t.overflow.at(rank));
            if (top.size() == kTopColours && count <= top.back().count) continue;
            const auto colour = static_cast<std::uint32_t>(w * 64 + __builtin_ctzll(bits));
            const auto place = std::upper_bound(
                top.begin(), top.end(), count,
                [](std::int64_t n, const ColourCount& entry) { return n > entry.count; });
            top.insert(place, {colour, count});
            if (top.size() > kTopColours) top.pop_back();
        }
    }
    return summary;
}

}  // namespace pelscan
