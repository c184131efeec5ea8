#include "reports/direct_colour_tally.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace pelscan {
namespace {

struct Pixel {
    std::uint8_t r, g, b, a;
    bool defined = true;
};
using Rows = std::vector<std::vector<Pixel>>;

// The rows that `make_row` fills in (RGBA, defined), as the statistics hand them over.
using RowMaker = std::function<void(std::size_t y, std::vector<std::uint8_t>& rgba,
                                    std::vector<std::uint8_t>& defined)>;

DirectColourSummary tally(
    std::size_t height, const RowMaker& make_row,
    DirectColourTally::Counting counting = DirectColourTally::Counting::adaptive,
    std::size_t held = DirectColourTally::kHeldColours) {
    DirectColourTally tally(counting, held);
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> defined;
    std::int64_t undefined = 0;
    for (std::size_t y = 0; y < height; ++y) {
        rgba.clear();
        defined.clear();
        make_row(y, rgba, defined);
        DecodedRow row;
        row.y = static_cast<std::int64_t>(y);
        row.rgba = rgba;
        row.defined = defined;
        undefined += tally.add_row(row);
        for (const std::uint8_t d : defined) undefined -= d == 0 ? 1 : 0;
    }
    EXPECT_EQ(undefined, 0) << "each row's undefined pixels";
    return tally.summary();
}

DirectColourSummary tally(
    const Rows& rows, DirectColourTally::Counting counting = DirectColourTally::Counting::adaptive,
    std::size_t held = DirectColourTally::kHeldColours) {
    return tally(
        rows.size(),
        [&](std::size_t y, std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& defined) {
            for (const Pixel& p : rows[y]) {
                rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
                defined.push_back(p.defined ? 1 : 0);
            }
        },
        counting, held);
}

// The same figures the slow way, from a map of every colour.
DirectColourSummary reference(const Rows& rows) {
    DirectColourSummary s;
    std::map<std::uint32_t, std::int64_t> colours;
    std::uint64_t sums[4] = {};
    for (auto& c : s.channels) c = {255, 0, 0};
    for (const auto& row : rows) {
        for (const Pixel& p : row) {
            if (!p.defined) continue;
            ++s.defined_pixels;
            ++colours[(std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b];
            const std::uint8_t v[4] = {p.r, p.g, p.b, p.a};
            for (int c = 0; c < 4; ++c) {
                s.channels[c].min = std::min<int>(s.channels[c].min, v[c]);
                s.channels[c].max = std::max<int>(s.channels[c].max, v[c]);
                sums[c] += v[c];
            }
        }
    }
    if (s.defined_pixels == 0) return DirectColourSummary{};
    for (int c = 0; c < 4; ++c) {
        s.channels[c].mean = static_cast<double>(sums[c]) / static_cast<double>(s.defined_pixels);
    }
    s.distinct = static_cast<std::int64_t>(colours.size());
    for (const auto& [rgb, count] : colours) s.top.push_back({rgb, count});
    std::stable_sort(s.top.begin(), s.top.end(),
                     [](const ColourCount& a, const ColourCount& b) { return a.count > b.count; });
    if (s.top.size() > DirectColourTally::kTopColours) s.top.resize(DirectColourTally::kTopColours);
    return s;
}

void expect_same(const DirectColourSummary& got, const DirectColourSummary& want) {
    EXPECT_EQ(got.defined_pixels, want.defined_pixels);
    EXPECT_EQ(got.distinct, want.distinct);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.channels, want.channels);
}

TEST(DirectColourTally, CountsRunsTiesAndChannels) {
    const Pixel red{255, 0, 0, 255};
    const Pixel green{0, 255, 0, 255};
    const Pixel blue{0, 0, 255, 255};
    const Pixel dim_red{255, 0, 0, 10};  // alpha alone differs: the same colour
    const Rows rows = {{red, red, green, blue, red}, {blue, green, dim_red, green, blue}};
    const DirectColourSummary s = tally(rows);
    EXPECT_EQ(s.defined_pixels, 10);
    EXPECT_EQ(s.distinct, 3);
    // Red 4 times, then blue and green 3 times each, in ascending colour order.
    EXPECT_EQ(s.top, (std::vector<ColourCount>{{0xFF0000, 4}, {0x0000FF, 3}, {0x00FF00, 3}}));
    EXPECT_EQ(s.channels[0], (ChannelSummary{0, 255, 102.0}));
    EXPECT_EQ(s.channels[3], (ChannelSummary{10, 255, (9 * 255 + 10) / 10.0}));
    expect_same(s, reference(rows));
}

TEST(DirectColourTally, UndefinedPixelsCountNowhere) {
    Rows rows = {{{1, 2, 3, 255}, {9, 9, 9, 0, false}, {1, 2, 3, 255}},
                 {{200, 200, 200, 255, false}, {200, 200, 200, 255, false}}};
    DirectColourSummary s = tally(rows);
    EXPECT_EQ(s.defined_pixels, 2);
    EXPECT_EQ(s.distinct, 1);
    EXPECT_EQ(s.top, (std::vector<ColourCount>{{0x010203, 2}}));
    EXPECT_EQ(s.channels[2], (ChannelSummary{3, 3, 3.0}));

    for (auto& row : rows) {
        for (Pixel& p : row) p.defined = false;
    }
    s = tally(rows);
    EXPECT_EQ(s.defined_pixels, 0);
    EXPECT_EQ(s.distinct, 0);
    EXPECT_TRUE(s.top.empty());
    EXPECT_EQ(s.channels[0], (ChannelSummary{}));
}

TEST(DirectColourTally, MoreThanSixteenEqualCountsKeepTheLowestColours) {
    Rows rows(1);
    for (int i = 40; i > 0; --i) rows[0].push_back({static_cast<std::uint8_t>(i), 0, 0, 255});
    const DirectColourSummary s = tally(rows);
    ASSERT_EQ(s.top.size(), 16u);
    EXPECT_EQ(s.top.front(), (ColourCount{0x010000, 1}));
    EXPECT_EQ(s.top.back(), (ColourCount{0x100000, 1}));
    expect_same(s, reference(rows));
}

// Wide rows (past the channel sums' block and not a multiple of 4), long runs
// and scattered pixels of colours used far more than 255 times, alpha, and
// undefined pixels.
TEST(DirectColourTally, AgreesWithAMapOfEveryColour) {
    std::mt19937 random(7);
    const std::vector<Pixel> heavy = {{0, 0, 0, 255}, {255, 255, 255, 255}, {12, 34, 56, 128}};
    for (const int width : {1, 3, 4099, 9001}) {
        Rows rows(40);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t n = random();
                Pixel p;
                if (n % 4 == 0) {
                    p = heavy[n / 4 % heavy.size()];
                } else if (n % 4 == 1 && !rows[y].empty()) {
                    p = rows[y].back();  // runs
                } else {
                    // Few enough values that colours repeat, some past 255 times.
                    p = {static_cast<std::uint8_t>(n >> 8 & 7),
                         static_cast<std::uint8_t>(n >> 11 & 3), static_cast<std::uint8_t>(n >> 16),
                         static_cast<std::uint8_t>(n >> 24)};
                }
                p.defined = y % 5 != 3 || n % 3 != 0;
                rows[y].push_back(p);
            }
        }
        SCOPED_TRACE(width);
        expect_same(tally(rows), reference(rows));
    }
}

// More than 16 colours used 256 times or more (their counters wrap, some
// several times), with equal counts across the sixteenth place, beside many
// rare colours.
TEST(DirectColourTally, ManyColoursUsedOften) {
    Rows rows(60);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < 500; ++x) {
            const int often = x % 25;  // colours 0 to 21, then 3 rare columns
            if (often < 22) {
                // Every other time, 1, 6, 11, 16 and 21 stand in for 0, 5, 10, 15 and 20
                // (in runs of two): 1800 times each against 600. Twelve colours stay at
                // 1200, of which the eleven lowest make the sixteen.
                const int colour = often % 5 == 0 && x % 50 >= 25 ? often + 1 : often;
                rows[y].push_back({static_cast<std::uint8_t>(colour), 9, 9, 255});
            } else {
                const auto rare = static_cast<std::uint32_t>(y * 500 + static_cast<std::size_t>(x));
                rows[y].push_back({200, static_cast<std::uint8_t>(rare >> 8),
                                   static_cast<std::uint8_t>(rare), 255});
            }
        }
    }
    const DirectColourSummary s = tally(rows);
    expect_same(s, reference(rows));
    ASSERT_EQ(s.top.size(), 16u);
    EXPECT_EQ(s.top[4], (ColourCount{0x150909, 1800}));
    EXPECT_EQ(s.top[5], (ColourCount{0x020909, 1200}));
    EXPECT_EQ(s.top.back(), (ColourCount{0x120909, 1200}));
}

TEST(DirectColourTally, EveryColourOnce) {
    // 2^24 pixels, each colour once: the counters hold one byte per colour.
    const DirectColourSummary s = tally(4096, [](std::size_t y, std::vector<std::uint8_t>& rgba,
                                                 std::vector<std::uint8_t>& defined) {
        for (std::uint32_t colour = static_cast<std::uint32_t>(y) * 4096, x = 0; x < 4096;
             ++x, ++colour) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(colour >> 16),
                                     static_cast<std::uint8_t>(colour >> 8),
                                     static_cast<std::uint8_t>(colour), 255});
        }
        defined.assign(4096, 1);
    });
    EXPECT_EQ(s.distinct, std::int64_t{1} << 24);
    ASSERT_EQ(s.top.size(), 16u);
    EXPECT_EQ(s.top.front(), (ColourCount{0, 1}));
    EXPECT_EQ(s.top.back(), (ColourCount{15, 1}));
    EXPECT_EQ(s.channels[1], (ChannelSummary{0, 255, 127.5}));
}

// Pictures made up for the two ways of counting, each compared with the map:
// colours counted as they come, held back by red (in a pool small enough that
// it is counted several times over), and chosen by what the rows show.
struct MadeUpPicture {
    const char* name;
    int width;
    int height;
    std::function<Pixel(int x, int y, std::mt19937& random)> pixel;
};

Pixel rgb(std::uint32_t colour, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
            static_cast<std::uint8_t>(colour), alpha};
}

const MadeUpPicture kMadeUpPictures[] = {
    {"all distinct", 300, 200,
     [](int x, int y, std::mt19937&) {
         // Spread over every red, so that each red holds a few.
         const auto i = static_cast<std::uint32_t>(y * 300 + x);
         return rgb((i % 256) << 16 | i / 256 * 97);
     }},
    {"all equal", 257, 300, [](int, int, std::mt19937&) { return rgb(0x123456); }},
    {"random noise", 512, 128, [](int, int, std::mt19937& r) { return rgb(r() & 0xFFFFFF); }},
    {"ties across reds", 301, 100,
     [](int x, int y, std::mt19937& r) {
         // 40 colours of as many reds, each used 501 or 502 times, among single pixels.
         const int i = y * 301 + x;
         if (i % 3 == 2) return rgb(r() & 0xFFFFFF);
         const auto k = static_cast<std::uint32_t>(i / 3 % 40);
         return rgb((255 - k * 6) << 16 | k << 8 | 7);
     }},
    {"ties below 256 across reds", 250, 100,
     [](int x, int y, std::mt19937& r) {
         // One colour 300 times; 24 colours of as many reds 5 times each, some
         // above it and some below it; single pixels.
         const int i = y * 250 + x;
         if (i % 50 == 7 && i < 15000) return rgb(0x7F7F7F);
         if (i % 97 == 3 && i < 97 * 120) {
             return rgb(static_cast<std::uint32_t>(i / 97 % 24 * 10) << 16 | 0x0101);
         }
         return rgb(r() & 0xFFFFFF);
     }},
    {"past 256 and 65536", 1000, 140,
     [](int x, int y, std::mt19937& r) {
         // One colour 65 536 times (its counter back at zero), one 35 000 times,
         // a hundred about 380 times each.
         const int i = y * 1000 + x;
         if (i % 2 == 0 && i < 131072) return rgb(0xFF00FF);
         if (i % 4 == 1) return rgb(0x00FF00);
         return rgb(0x800000 | (r() % 100));
     }},
    {"undefined and alpha", 400, 90,
     [](int x, int y, std::mt19937& r) {
         Pixel p = rgb(x % 7 == 0 ? 0x00AA00 : r() & 0xFFFFFF, static_cast<std::uint8_t>(r()));
         p.defined = (x + y) % 5 != 0 && y != 3;
         return p;
     }},
    {"flat rows, then noise", 4096, 40,
     [](int x, int y, std::mt19937& r) {
         // Counted as they come, until the picture calls for holding colours back.
         return y < 20 ? rgb(0x00FF00 | static_cast<std::uint32_t>(x / 512)) : rgb(r() & 0xFFFFFF);
     }},
};

TEST(DirectColourTally, BothWaysOfCountingAgreeWithAMap) {
    using Counting = DirectColourTally::Counting;
    for (const MadeUpPicture& picture : kMadeUpPictures) {
        std::mt19937 random(11);
        Rows rows(static_cast<std::size_t>(picture.height));
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                rows[static_cast<std::size_t>(y)].push_back(picture.pixel(x, y, random));
            }
        }
        const DirectColourSummary want = reference(rows);
        for (const auto& [counting, held] :
             {std::pair{Counting::as_they_come, DirectColourTally::kHeldColours},
              std::pair{Counting::by_red, std::size_t{0}},
              std::pair{Counting::by_red, std::size_t{5000}},
              std::pair{Counting::by_red, DirectColourTally::kHeldColours},
              std::pair{Counting::adaptive, std::size_t{5000}}}) {
            SCOPED_TRACE(std::string(picture.name) + ", counting " +
                         std::to_string(static_cast<int>(counting)) + ", held " +
                         std::to_string(held));
            expect_same(tally(rows, counting, held), want);
        }
    }
}

}  // namespace
}  // namespace pelscan
