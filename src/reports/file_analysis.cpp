/*
 * Decodes the bytes once while rows stream into the statistics counter, then checks them against
 * that picture and the byte map; the picture is moved out last.
 */
#include "reports/file_analysis.hpp"

namespace pelscan {

FileAnalysis analyse_file(std::span<const std::uint8_t> bytes) {
    FileAnalysis analysis;
    PictureCounter counter;
    auto image = std::make_shared<DecodedImage>(
        decode_bmp(bytes, [&](const DecodedRow& row) { counter.take(row); }));
    analysis.statistics = counter.finish(*image);
    analysis.byte_map = map_bytes(bytes, read_bmp_layout(bytes));
    analysis.check = check_bmp(bytes, *image, analysis.byte_map);
    analysis.image = std::move(image);
    return analysis;
}

}  // namespace pelscan
