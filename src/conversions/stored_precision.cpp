/*
 * Finds the stored channel values of a 64-bit bitmap that a trip through 8 bits would change, and
 * marks their pixels. The report callback sets the size and the form flag that the row callback
 * reads, so it has to run before the first row. For other forms the rows are passed over and the
 * result stays exact.
 */
#include "conversions/stored_precision.hpp"

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/linear_light.hpp"
#include "bitmap/files/byte_source.hpp"

namespace pelscan {

namespace {

bool colour_comes_back(std::int16_t v) {
    return linear_of_srgb8(srgb8_of_linear(v)) == v;
}

bool alpha_comes_back(std::int16_t v) {
    return s2_13_of_unit8(unit8_of_s2_13(v)) == v;
}

}  // namespace

StoredPrecision stored_precision(std::span<const std::uint8_t> bytes, std::int64_t element) {
    StoredPrecision precision;
    SpanSource source(bytes);
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool linear = false;
    // Only 64-bit pixels hold more than 8 bits a channel; their rows are plain.
    decode_bmp_rows(
        source,
        [&](const DecodeReport& report) {
            linear = pixel_form_traits(report.form).channels == ChannelLayout::bgra16_linear;
            width = report.width;
            height = report.height;
        },
        [&](const DecodedRow& row) {
            if (!linear) return;
            const std::size_t pixels = row.stored.size() / 8;
            for (std::size_t x = 0; x < pixels; ++x) {
                const std::uint8_t* p = row.stored.data() + 8 * x;
                // Blue, green, red, then alpha.
                int lost = 0;
                for (const std::size_t at : {0, 2, 4})
                    lost += colour_comes_back(s2_13_at(p + at)) ? 0 : 1;
                lost += alpha_comes_back(s2_13_at(p + 6)) ? 0 : 1;
                if (lost == 0) continue;
                precision.values += lost;
                ++precision.pixels;
                // The bit array is made at the first loss, so an exact picture keeps it empty.
                // Adding 63 rounds up to whole words: 65 pixels take 2.
                if (precision.changed.empty()) {
                    precision.changed = LargeArray<std::uint64_t>(
                        static_cast<std::size_t>(width * height + 63) / 64);
                }
                // At width 100, row 2 and x 5 give i = 205, which is bit 13 of word 3.
                const auto i = static_cast<std::size_t>(row.y * width) + x;
                precision.changed[i / 64] |= std::uint64_t{1} << (i % 64);
            }
        },
        RowColours::none, element);
    return precision;
}

}  // namespace pelscan
