/*
 * The fast rotation has to give the same pixels as a plain reference form, for many sizes, row
 * strides and angles. Pictures of random bytes are turned by both, and a failure names the first
 * pixel that differs. Apart from the default path, each kernel the processor can run is driven
 * directly with chosen tile shapes, and one test turns into a buffer the caller owns. Several
 * tests also compare the progress captions. The last ones cover angles without a direction and the
 * rounding helper.
 */
#include <gtest/gtest.h>

#include "support/random_rows.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "conversions/rotation_kernel.hpp"
#include "support/rotation_oracle.hpp"

namespace pelscan {
namespace {

using testing::PixelIndexMatrix;
using testing::rotate_matrix;
using testing::rotate_matrix_reference;

using testing::RandomRows;

// What one rotation produced: the pixels, and the progress captions in the order they were
// reported.
struct Turned {
    PixelIndexMatrix matrix;
    std::vector<std::string> captions;
};

// Takes a callable with the arguments view, angle and progress, so the reference, the fast form
// and a lambda around a single kernel all run the same way. The progress callback fills `result`
// before it is returned.
template <class Rotate>
Turned turn(const PixelIndexView& source, double degrees, Rotate rotate) {
    Turned result;
    result.matrix =
        rotate(source, degrees, [&](const std::string& text) { result.captions.push_back(text); });
    return result;
}

// The first differing pixel, so a failure says where.
std::string first_difference(const PixelIndexMatrix& expected, const PixelIndexMatrix& actual) {
    // Has to come first: the loops run over the expected size, and at() would be asked for pixels
    // the other matrix lacks.
    if (expected.width != actual.width || expected.height != actual.height) return "size differs";
    for (std::int64_t y = 0; y < expected.height; ++y) {
        for (std::int64_t x = 0; x < expected.width; ++x) {
            if (expected.at(x, y) != actual.at(x, y)) {
                // The conversion to int prints the index as a number; a stream would write a
                // std::uint8_t as a character.
                std::ostringstream where;
                where << "(" << x << ", " << y << "): expected " << int{expected.at(x, y)}
                      << ", got " << int{actual.at(x, y)};
                return where.str();
            }
        }
    }
    return "";
}

struct Size {
    std::int64_t width;
    std::int64_t height;
};

// Single pixels, thin strips, odd and even sides, and widths just above a power of two, where a
// few pixels are left over after whole vector steps.
const Size kSizes[] = {{1, 1},   {2, 1},   {1, 9},    {3, 5},    {7, 2},    {4, 4},    {33, 17},
                       {17, 33}, {64, 64}, {129, 65}, {65, 129}, {200, 37}, {301, 300}};

// Includes exact quarter turns and angles a hair away from them, where rounding decides which
// pixel is taken, and values up to 1e300, which are still finite and so still have a direction.
const double kAngles[] = {0,   90,  180,    270,   -90,   360,    45,     -17.5,
                          30,  60,  1e-9,   -1e-9, 359.9, 89.999, 90.001, 135,
                          225, 315, 12.345, 1e6,   -1e6,  1e18,   1e300,  -720.5};

// Every kernel this processor runs, under its name.
std::vector<std::pair<std::string, RotationTileKernel>> kernels() {
    // The plain kernel is in the list on every processor. The AVX2 ones are added after asking the
    // processor, because running them without that support would end the test program with an
    // illegal instruction.
    std::vector<std::pair<std::string, RotationTileKernel>> list{{"plain", rotate_tile_plain}};
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        list.emplace_back("avx2", rotate_tile_avx2);
        list.emplace_back("avx2 wide", rotate_tile_avx2_wide);
    }
    return list;
}

TEST(RotationEquivalence, FastRotationEqualsThePlainFormForEverySizeAndAngle) {
    unsigned seed = 1;
    for (const Size size : kSizes) {
        // Rows packed, and rows with spare bytes between them as in a padded file.
        for (const std::int64_t stride : {size.width, size.width + 3}) {
            // The seed goes up with each picture, so no two share the same random sequence.
            const RandomRows source(size.width, size.height, stride, seed++);
            for (const double degrees : kAngles) {
                SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) +
                             " stride " + std::to_string(stride) + " at " +
                             std::to_string(degrees));
                const Turned expected = turn(source.view, degrees, rotate_matrix_reference);
                const Turned actual = turn(source.view, degrees, rotate_matrix);
                EXPECT_EQ(first_difference(expected.matrix, actual.matrix), "");
                EXPECT_EQ(actual.captions, expected.captions);
            }
        }
    }
}

TEST(RotationEquivalence, EachKernelAndTileShapeEqualsThePlainForm) {
    // Tiles smaller than a vector step and not dividing the picture leave
    // ragged edges in every direction.
    const RotationTileShape shapes[] = {{0, 0}, {1, 1}, {3, 5}, {7, 9}, {128, 8}, {1000, 1000}};
    // A width of 131 leaves 1, 3 and 5 columns over with tiles 5, 8 and 9 columns wide. The 1000 x
    // 1000 shape is larger than the picture, so a single tile has to be cut down to it.
    const RandomRows source(131, 77, 133, 99);
    for (const auto& [name, kernel] : kernels()) {
        for (const RotationTileShape shape : shapes) {
            for (const double degrees : {0.0, 30.0, 90.0, -17.5, 180.0, 250.0, 1e-9}) {
                SCOPED_TRACE(name + " tiles " + std::to_string(shape.rows) + " x " +
                             std::to_string(shape.columns) + " at " + std::to_string(degrees));
                const Turned expected = turn(source.view, degrees, rotate_matrix_reference);
                // The lambda binds the kernel and the tile shape, which leaves the three arguments
                // that turn passes on.
                const Turned actual = turn(
                    source.view, degrees,
                    [&](const PixelIndexView& view, double angle, const RowProgress& progress) {
                        return testing::rotate_matrix_with(view, angle, progress, kernel, shape);
                    });
                EXPECT_EQ(first_difference(expected.matrix, actual.matrix), "");
                EXPECT_EQ(actual.captions, expected.captions);
            }
        }
    }
}

TEST(RotationEquivalence, EachKernelEqualsThePlainFormEveryTenthOfADegree) {
    // Three turns, negative angles included, and the angles above: the tile
    // shape follows the angle, and an odd and an even side put the centre on a
    // pixel and between two. The padded rows keep stride and width apart.
    const RandomRows odd(37, 23, 37, 11);
    const RandomRows even(64, 48, 67, 12);
    std::vector<double> angles;
    // Counting in whole tenths and dividing keeps each angle as close as a double allows, for
    // example -175 / 10.0 = -17.5. Adding 0.1 over and over would pile up error across the 10800
    // steps.
    for (int tenths = -3600; tenths < 7200; ++tenths) angles.push_back(tenths / 10.0);
    angles.insert(angles.end(), std::begin(kAngles), std::end(kAngles));
    const auto list = kernels();
    for (const RandomRows* source : {&odd, &even}) {
        for (const double degrees : angles) {
            // The reference is computed once per angle and shared by the kernels. An empty
            // progress callback is passed, so this test compares pixels alone.
            const PixelIndexMatrix expected = rotate_matrix_reference(source->view, degrees, {});
            for (const auto& [name, kernel] : list) {
                const PixelIndexMatrix actual =
                    testing::rotate_matrix_with(source->view, degrees, {}, kernel, {});
                EXPECT_EQ(first_difference(expected, actual), "")
                    << name << ", " << source->view.width << " x " << source->view.height << " at "
                    << degrees;
            }
        }
    }
}

TEST(RotationEquivalence, ManyRandomAnglesOnAPictureWiderThanSixteenBits) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> angle(-400.0, 400.0);
    // Columns up to 70000 do not fit in 16 bits, so a kernel that kept coordinates in that width
    // would read the wrong pixels.
    const RandomRows wide(70001, 3, 70004, 5);
    const RandomRows square(97, 97, 97, 6);
    for (int k = 0; k < 40; ++k) {
        // Drawn once per round, so both pictures turn by the same angle. The values a distribution
        // yields depend on the standard library, and the trace therefore names the angle.
        const double degrees = angle(random);
        SCOPED_TRACE(std::to_string(degrees));
        for (const RandomRows* source : {&wide, &square}) {
            const Turned expected = turn(source->view, degrees, rotate_matrix_reference);
            const Turned actual = turn(source->view, degrees, rotate_matrix);
            EXPECT_EQ(first_difference(expected.matrix, actual.matrix), "");
        }
    }
}

TEST(RotationEquivalence, TurningIntoPaddedRowsWritesEveryPixelAndNoPadding) {
    const std::int64_t pad = 3;
    for (const Size size : {Size{1, 1}, Size{3, 5}, Size{33, 17}, Size{129, 65}}) {
        // The source rows have one spare byte and the target rows three, so using one stride in
        // place of the other gives wrong pixels.
        const RandomRows source(size.width, size.height, size.width + 1, 21);
        for (const double degrees :
             {0.0, 30.0, 90.0, -17.5, 200.0, std::numeric_limits<double>::infinity()}) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + " at " +
                         std::to_string(degrees));
            // Whatever was there before: pixels must all be overwritten, padding kept.
            const RandomRows before(size.width, size.height, size.width + pad, 22);
            // The target starts with random bytes, not zeros, so a pixel that was never written
            // shows up. With the infinite angle the zeros have to be written as well.
            std::vector<std::uint8_t> out = before.bytes;
            std::vector<std::string> captions;
            rotate_pixel_rows_into(
                source.view, degrees, [&](const std::string& text) { captions.push_back(text); },
                out.data(), size.width + pad);
            const Turned expected = turn(source.view, degrees, rotate_matrix_reference);
            for (std::int64_t y = 0; y < size.height; ++y) {
                for (std::int64_t x = 0; x < size.width + pad; ++x) {
                    // For size 3 x 5 a target row takes 6 bytes: pixel (1, 2) is at 13, and
                    // offsets 3 to 5 of each row are padding that must keep its old value.
                    const auto at = static_cast<std::size_t>(y * (size.width + pad) + x);
                    const std::uint8_t want =
                        x < size.width ? expected.matrix.at(x, y) : before.bytes[at];
                    ASSERT_EQ(int{out[at]}, int{want}) << "(" << x << ", " << y << ")";
                }
            }
            EXPECT_EQ(captions, expected.captions);
        }
    }
}

TEST(RotationEquivalence, AnglesWithoutADirectionLeaveEveryPixelZero) {
    const RandomRows source(9, 4, 12, 3);
    for (const double degrees :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        const Turned actual = turn(source.view, degrees, rotate_matrix);
        // The result holds 9 x 4 = 36 bytes, without the spare bytes of the source's 12-byte rows.
        EXPECT_EQ(actual.matrix.indices, std::vector<std::uint8_t>(36, 0));
        // The captions still come once per row. The count is asserted first because back() on an
        // empty vector is undefined.
        ASSERT_EQ(actual.captions.size(), 4u);
        EXPECT_EQ(actual.captions.back(), " 3/ 3");
    }
}

TEST(RotationEquivalence, RoundingMatchesNearbyintAcrossTies) {
    // 0.49999999999999994 is the largest double below one half: adding 0.5 gives exactly 1, so
    // rounding by adding and cutting off would fail here. The value near -3e9 lies outside the
    // range of 32 bits.
    for (const double value : {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994, 1e9 + 0.5,
                               -3e9 - 0.5, 123456.75, -7.25, 0.0, -0.0}) {
        EXPECT_EQ(round_half_even(value), std::nearbyint(value)) << value;
    }
}

}  // namespace
}  // namespace pelscan
