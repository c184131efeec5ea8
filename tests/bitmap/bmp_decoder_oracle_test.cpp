// The decoder's pictures of the bmpsuite's good and questionable files beside
// those of two independent decoders: Pillow and ImageMagick, run through
// tests/oracle/oracle_rgba.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/decode_outcome_text.hpp"
#include "support/bmp_writer.hpp"

namespace pelscan {
namespace {

using testing::Bytes;

// pillow_embedded: Pillow's decode of the JPEG or PNG stream a BMP file carries.
// magick_array_element: ImageMagick's decode of an OS/2 bitmap array's first
// element cut out as a file of its own.
enum class Oracle { pillow, magick, pillow_embedded, magick_array_element };

const char* oracle_name(Oracle oracle) {
    switch (oracle) {
        case Oracle::pillow:
            return "pillow";
        case Oracle::magick:
            return "magick";
        case Oracle::pillow_embedded:
            return "pillow-embedded";
        case Oracle::magick_array_element:
            return "magick-array-element";
    }
    return "";
}

struct OraclePicture {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool alpha = false;
    Bytes rgba;
};

// The oracle's picture, or nothing when it refuses the file.
std::optional<OraclePicture> oracle_picture(Oracle oracle, const std::string& path) {
    const std::string command = std::string("'") + PELSCAN_ORACLE_PYTHON + "' '" +
                                PELSCAN_ORACLE_SCRIPT + "' " + oracle_name(oracle) + " '" + path +
                                "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    Bytes out;
    std::uint8_t buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.insert(out.end(), buffer, buffer + n);
    }
    const int status = ::pclose(pipe);
    constexpr int kRefused = 3;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kRefused) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("oracle failed (is python3-pil / imagemagick installed?): " +
                                 command);
    }
    const auto line_end = std::find(out.begin(), out.end(), '\n');
    const std::string line(out.begin(), line_end);
    OraclePicture picture;
    int alpha = 0;
    long long w = 0, h = 0;
    if (std::sscanf(line.c_str(), "%lld %lld %d", &w, &h, &alpha) != 3) {
        throw std::runtime_error("unreadable oracle output: " + command);
    }
    picture.width = w;
    picture.height = h;
    picture.alpha = alpha != 0;
    picture.rgba.assign(line_end + 1, out.end());
    return picture;
}

// How a channel is compared.
enum class Compare {
    exact,
    // Bit-field pictures whose oracle keeps a channel of n < 8 bits in its top
    // n bits: those must be the channel's value, which is scaled here to
    // v * 255 / max. Wider channels within 1 of the oracle's.
    top_bits,
    // Bit-field pictures whose oracle is only as exact as the channel: within
    // one step of an n-bit channel (256 >> n, at least 1).
    within_step,
    // JPEG pictures decoded by another build of the IDCT: within 2.
    within_two,
};

// Files where the decoder and an oracle differ on purpose, and how they are compared.
struct Deliberate {
    const char* file;
    Oracle use;
    Compare compare;
    const char* reason;
};

// clang-format off
const Deliberate kDeliberate[] = {
    {"g/pal4rle.bmp", Oracle::magick, Compare::exact,
     "Pillow 9.4 puts index 0 in every second pixel of RLE4 literal runs; ImageMagick and the "
     "uncompressed g/pal4.bmp agree with this decoder"},
    {"q/pal4rletrns.bmp", Oracle::magick, Compare::exact,
     "Pillow 9.4 misplaces the pixels after a delta code; skipped pixels are undefined here"},
    {"q/pal8rletrns.bmp", Oracle::magick, Compare::exact, "as q/pal4rletrns.bmp"},
    {"q/pal4rlecut.bmp", Oracle::magick, Compare::exact,
     "as q/pal4rletrns.bmp; ImageMagick complains that the stream is cut but gives the picture"},
    {"q/pal8rlecut.bmp", Oracle::magick, Compare::exact, "as q/pal4rlecut.bmp"},
    {"g/rgb16.bmp", Oracle::pillow, Compare::top_bits,
     "5-bit channels scaled so 31 becomes 255; Pillow shifts them left (31 -> 248)"},
    {"g/rgb16bfdef.bmp", Oracle::pillow, Compare::top_bits, "as g/rgb16.bmp"},
    {"g/rgb16-565.bmp", Oracle::pillow, Compare::top_bits,
     "5- and 6-bit channels scaled so the largest value becomes 255; Pillow shifts them left"},
    {"g/rgb16-565pal.bmp", Oracle::pillow, Compare::top_bits, "as g/rgb16-565.bmp"},
    {"q/rgb16faketrns.bmp", Oracle::pillow, Compare::top_bits, "as g/rgb16.bmp"},
    {"q/rgb32fakealpha.bmp", Oracle::pillow, Compare::exact,
     "no alpha mask, so the fourth byte is not alpha; ImageMagick takes it for alpha"},
    {"q/rgb16-231.bmp", Oracle::magick, Compare::top_bits,
     "ImageMagick shifts the channels of 16-bit pixels narrower than 8 bits left instead of "
     "scaling them, and narrows wider ones to within 1 of v * 255 / max"},
    {"q/rgb16-3103.bmp", Oracle::magick, Compare::top_bits, "as q/rgb16-231.bmp"},
    {"q/rgba16-1924.bmp", Oracle::magick, Compare::top_bits, "as q/rgb16-231.bmp"},
    {"q/rgba16-4444.bmp", Oracle::magick, Compare::top_bits, "as q/rgb16-231.bmp"},
    {"q/rgba16-5551.bmp", Oracle::magick, Compare::top_bits,
     "as q/rgb16-231.bmp; Pillow drops the alpha that the header's alpha mask gives"},
    {"q/rgb24png.bmp", Oracle::pillow_embedded, Compare::exact,
     "neither oracle reads a PNG inside a BMP; Pillow decodes the stream itself"},
    {"q/rgb24jpeg.bmp", Oracle::pillow_embedded, Compare::within_two,
     "neither oracle reads a JPEG inside a BMP; Pillow decodes the stream itself, with an IDCT "
     "that may round differently"},
    {"q/rgb32-111110.bmp", Oracle::magick, Compare::within_step,
     "ImageMagick widens each channel of a 32-bit pixel to 16 bits by a shift and narrows it "
     "to 8 by 257, so a 7-bit 127 becomes 253, not 255"},
    {"q/rgb32-7187.bmp", Oracle::magick, Compare::within_step, "as q/rgb32-111110.bmp"},
    {"q/rgba32-1010102.bmp", Oracle::magick, Compare::within_step, "as q/rgb32-111110.bmp"},
    {"q/rgba32-61754.bmp", Oracle::magick, Compare::within_step, "as q/rgb32-111110.bmp"},
    {"q/rgba32-81284.bmp", Oracle::magick, Compare::within_step, "as q/rgb32-111110.bmp"},
};
// clang-format on

// Run-length streams whose end-of-bitmap code comes before the last row.
// ImageMagick 6.9.11 gave their pictures until Debian 12's later security
// updates, which refuse them ("unexpected end-of-file"): where it refuses,
// there is no oracle, and only what the decoder must make of them is checked.
const char* const kCutStreams[] = {"q/pal4rlecut.bmp", "q/pal8rlecut.bmp"};

bool cut_stream(const std::string& name) {
    return std::find(std::begin(kCutStreams), std::end(kCutStreams), name) != std::end(kCutStreams);
}

const Deliberate* deliberate(const std::string& name) {
    for (const Deliberate& d : kDeliberate) {
        if (name == d.file) return &d;
    }
    return nullptr;
}

// Pixels that run-length codes skip or that lie past the end of the file are
// undefined here (transparent); the oracles paint them in some colour.
// Those pixels are left out of the comparison; these files must have some.
const char* const kFilesWithUndefinedPixels[] = {
    "q/pal4rlecut.bmp",
    "q/pal4rletrns.bmp",
    "q/pal8rlecut.bmp",
    "q/pal8rletrns.bmp",
};

// The files neither oracle reads, and what the decoder makes of them.
struct WithoutOracle {
    const char* file;
    bool decoded;
    const char* description;
};

const WithoutOracle kWithoutOracle[] = {
    {"q/pal1huff.bmp", true, "1-bit palette, OS/2 Huffman 1D"},
    {"q/pal1huffmsb.bmp", true, "1-bit palette, OS/2 Huffman 1D"},
    {"q/pal2.bmp", true, "2-bit palette"},
    {"q/pal2color.bmp", true, "2-bit palette"},
    {"q/pal8oversizepal.bmp", true, "8-bit palette"},
    {"q/rgb24rle24.bmp", true, "24-bit RGB, OS/2 RLE24"},
    {"q/rgba32abf.bmp", true, "32-bit bit fields with alpha"},
    {"q/rgba64.bmp", true, "64-bit linear-light RGBA"},
};

// Bits of each channel's mask (red, green, blue, alpha) of a bit-field picture.
std::array<int, 4> channel_widths(const BmpLayout& layout) {
    const auto width = [](std::uint32_t mask) {
        return mask == 0 ? 0 : std::popcount(mask >> std::countr_zero(mask));
    };
    return {width(layout.red_mask), width(layout.green_mask), width(layout.blue_mask),
            width(layout.alpha_mask)};
}

// Whether our channel value agrees with the oracle's for a channel of `bits` bits.
bool channel_agrees(Compare compare, int ours, int oracle, int bits) {
    if (compare == Compare::within_two) return std::abs(ours - oracle) <= 2;
    if (compare == Compare::exact || bits == 0 || bits == 8) return ours == oracle;
    if (compare == Compare::within_step) return std::abs(ours - oracle) <= std::max(1, 256 >> bits);
    if (bits > 8) return std::abs(ours - oracle) <= 1;
    const int max = (1 << bits) - 1;
    const int value = oracle >> (8 - bits);
    return ours == (value * 255 + max / 2) / max;
}

std::vector<std::string> suite_names() {
    std::vector<std::string> names;
    for (const char* folder : {"g", "q"}) {
        std::error_code ignored;
        const std::filesystem::path dir = std::filesystem::path(PELSCAN_BMPSUITE_DIR) / folder;
        std::vector<std::string> here;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
            if (entry.path().extension() == ".bmp") {
                here.push_back(std::string(folder) + "/" + entry.path().filename().string());
            }
        }
        std::sort(here.begin(), here.end());
        names.insert(names.end(), here.begin(), here.end());
    }
    return names;
}

std::string test_name(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return out;
}

class OracleTest : public ::testing::TestWithParam<std::string> {};

TEST_P(OracleTest, DefinedPixelsMatchAnIndependentDecoder) {
    const std::string& name = GetParam();
    const std::string path = std::string(PELSCAN_BMPSUITE_DIR) + "/" + name;
    const DecodedImage image = decode_bmp(testing::read_bytes(path));
    SCOPED_TRACE(decode_outcome_text(image));

    const Deliberate* known = deliberate(name);
    std::optional<OraclePicture> oracle;
    Oracle used = Oracle::pillow;
    if (known != nullptr) {
        SCOPED_TRACE(known->reason);
        used = known->use;
        oracle = oracle_picture(used, path);
        if (!oracle && cut_stream(name)) {
            EXPECT_TRUE(image.decoded);
            EXPECT_GT(image.undefined_pixels, 0);
            GTEST_SKIP() << oracle_name(used) << " refuses a stream cut before its last row";
        }
        ASSERT_TRUE(oracle) << oracle_name(used) << " refuses " << name;
    } else {
        oracle = oracle_picture(Oracle::pillow, path);
        if (!oracle) {
            used = Oracle::magick;
            oracle = oracle_picture(used, path);
        }
    }
    if (!oracle) {
        const auto without = std::find_if(std::begin(kWithoutOracle), std::end(kWithoutOracle),
                                          [&](const WithoutOracle& w) { return name == w.file; });
        ASSERT_NE(without, std::end(kWithoutOracle)) << "no independent decoder reads " << name;
        EXPECT_EQ(image.decoded, without->decoded);
        EXPECT_EQ(decode_outcome_text(image), without->description);
        return;
    }
    SCOPED_TRACE(oracle_name(used));
    ASSERT_TRUE(image.decoded);
    ASSERT_EQ(image.width, oracle->width);
    ASSERT_EQ(image.height, oracle->height);
    ASSERT_EQ(oracle->rgba.size(), 4 * image.pixel_count());

    const Compare compare = known != nullptr ? known->compare : Compare::exact;
    const std::array<int, 4> widths = channel_widths(image.layout);
    std::int64_t differing = 0;
    std::string first;
    for (std::int64_t y = 0; y < image.height; ++y) {
        for (std::int64_t x = 0; x < image.width; ++x) {
            const std::size_t i = image.pixel_index(x, y);
            const std::array<std::uint8_t, 4> ours = image.colour(i);
            if (!image.defined(i)) {
                for (int c = 0; c < 4; ++c) ASSERT_EQ(ours[static_cast<std::size_t>(c)], 0);
                continue;
            }
            bool same = true;
            for (int c = 0; c < (oracle->alpha ? 4 : 3); ++c) {
                same = same &&
                       channel_agrees(compare, ours[static_cast<std::size_t>(c)],
                                      oracle->rgba[4 * i + c], widths[static_cast<std::size_t>(c)]);
            }
            if (!oracle->alpha && !image.has_alpha) same = same && ours[3] == 255;
            if (!same && differing++ == 0) {
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): ours";
                for (int c = 0; c < 4; ++c) {
                    first += " " + std::to_string(ours[static_cast<std::size_t>(c)]);
                }
                first += ", oracle's";
                for (int c = 0; c < 4; ++c) first += " " + std::to_string(oracle->rgba[4 * i + c]);
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first at " << first;

    const bool undefined_expected =
        std::find(std::begin(kFilesWithUndefinedPixels), std::end(kFilesWithUndefinedPixels),
                  name) != std::end(kFilesWithUndefinedPixels);
    EXPECT_EQ(image.undefined_pixels > 0, undefined_expected) << image.undefined_pixels;
}

DecodedImage suite_picture(const char* name) {
    return decode_bmp(testing::read_bytes(std::string(PELSCAN_BMPSUITE_DIR) + "/" + name));
}

// No oracle reads OS/2 Huffman 1D, but the suite draws the same picture in
// g/pal1.bmp: the same indices, or every index swapped with the table.
TEST(HuffmanOracle, Pal1HuffHasTheIndicesOfPal1) {
    const DecodedImage plain = suite_picture("g/pal1.bmp");
    ASSERT_TRUE(plain.decoded);
    for (const char* name : {"q/pal1huff.bmp", "q/pal1huffmsb.bmp"}) {
        SCOPED_TRACE(name);
        const DecodedImage huff = suite_picture(name);
        ASSERT_TRUE(huff.decoded) << decode_outcome_text(huff);
        ASSERT_EQ(huff.width, plain.width);
        ASSERT_EQ(huff.height, plain.height);
        EXPECT_EQ(huff.undefined_pixels, 0);
        std::int64_t same = 0;
        std::int64_t swapped = 0;
        for (std::size_t i = 0; i < plain.pixel_count(); ++i) {
            same += huff.indices[i] == plain.indices[i];
            swapped += huff.indices[i] == 1 - plain.indices[i];
        }
        const auto pixels = static_cast<std::int64_t>(plain.pixel_count());
        EXPECT_TRUE(same == pixels || swapped == pixels)
            << same << " same, " << swapped << " swapped";
        // Either way the colours are the same picture.
        for (std::size_t i = 0; i < plain.pixel_count(); ++i) {
            ASSERT_EQ(huff.colour(i), plain.colour(i)) << i;
        }
    }
}

// No oracle reads OS/2 RLE24 or 64-bit pixels either, but the suite draws
// their pictures in files they read: q/rgb24rle24.bmp is g/pal8.bmp's
// picture exactly, and q/rgba64.bmp q/rgba32-1.bmp's within 1 in every
// channel (its linear-light values come back through the sRGB curve).
TEST(ReferencePictureOracle, NewFormsDrawTheirReferencePictures) {
    struct Case {
        const char* file;
        const char* reference;
        int tolerance;
    };
    for (const Case& c :
         {Case{"q/rgb24rle24.bmp", "g/pal8.bmp", 0}, Case{"q/rgba64.bmp", "q/rgba32-1.bmp", 1}}) {
        SCOPED_TRACE(c.file);
        const DecodedImage image = suite_picture(c.file);
        const DecodedImage reference = suite_picture(c.reference);
        ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
        ASSERT_TRUE(reference.decoded) << decode_outcome_text(reference);
        ASSERT_EQ(image.width, reference.width);
        ASSERT_EQ(image.height, reference.height);
        EXPECT_EQ(image.undefined_pixels, 0);
        for (std::size_t i = 0; i < image.pixel_count(); ++i) {
            const std::array<std::uint8_t, 4> ours = image.colour(i);
            const std::array<std::uint8_t, 4> theirs = reference.colour(i);
            for (std::size_t k = 0; k < 4; ++k) {
                ASSERT_LE(std::abs(ours[k] - theirs[k]), c.tolerance)
                    << "pixel " << i << ", channel " << k;
            }
        }
    }
}

// x/ba-bm.bmp is an OS/2 bitmap array of one OS/2 1.x bitmap. ImageMagick
// 6.9 reads the array but takes that bitmap's 3-byte colour table for 4-byte
// entries (Debian 12's later security updates refuse the array outright); the
// same bitmap cut out as a file of its own it reads right, and that is the
// picture to match, pixel for pixel.
TEST(BitmapArrayOracle, BaBmIsItsFirstBitmapAsImageMagickReadsIt) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
    const std::string path = std::string(PELSCAN_BMPSUITE_DIR) + "/x/ba-bm.bmp";
    const DecodedImage image = decode_bmp(testing::read_bytes(path));
    ASSERT_TRUE(image.decoded) << decode_outcome_text(image);
    EXPECT_EQ(image.array_element, 0);
    if (const std::optional<OraclePicture> whole = oracle_picture(Oracle::magick, path)) {
        EXPECT_EQ(image.width, whole->width);
        EXPECT_EQ(image.height, whole->height);
    }
    const std::optional<OraclePicture> cut = oracle_picture(Oracle::magick_array_element, path);
    ASSERT_TRUE(cut);
    ASSERT_EQ(image.width, cut->width);
    ASSERT_EQ(image.height, cut->height);
    ASSERT_EQ(cut->rgba.size(), 4 * image.pixel_count());
    EXPECT_EQ(image.undefined_pixels, 0);
    for (std::size_t i = 0; i < image.pixel_count(); ++i) {
        const std::array<std::uint8_t, 4> ours = image.colour(i);
        for (std::size_t c = 0; c < 3; ++c) ASSERT_EQ(ours[c], cut->rgba[4 * i + c]) << i;
        ASSERT_EQ(ours[3], 255) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Bmpsuite, OracleTest, ::testing::ValuesIn(suite_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return test_name(info.param);
                         });

}  // namespace
}  // namespace pelscan
