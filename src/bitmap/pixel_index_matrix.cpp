/*
 * Moves the palette indices of an uncompressed 8-bit picture between its padded file rows and a
 * packed matrix. index_pixel_rows decides whether the picture qualifies and where its rows lie.
 * The functions that take its result do no bounds checks, so it must have succeeded for the same
 * file first.
 */
#include "bitmap/pixel_index_matrix.hpp"

#include <algorithm>
#include <cstring>

#include "bitmap/text_format.hpp"

namespace pelscan {

std::optional<PixelRows> index_pixel_rows(const BitmapHeaderInfo& header, std::uint64_t file_size) {
    // RLE data is a stream of codes, not a matrix of indices.
    if (header.biBitCount != 8 || header.biCompression != 0) return std::nullopt;
    return pixel_rows_in_file(header, file_size);
}

PixelIndexMatrix make_pixel_matrix(const PixelRows& rows) {
    PixelIndexMatrix matrix;
    matrix.width = rows.width;
    matrix.height = rows.rows;
    // Size checked against the file by index_pixel_rows().
    matrix.indices.assign(static_cast<std::size_t>(rows.width * rows.rows), 0);
    return matrix;
}

// Copies nothing: the view points into `file` and is good only while those bytes stay in place.
PixelIndexView view_pixel_rows(std::span<const std::uint8_t> file, const PixelRows& rows) {
    return {file.data() + rows.offset, rows.width, rows.rows, rows.stride};
}

PixelIndexMatrix read_pixel_matrix(std::span<const std::uint8_t> file, const PixelRows& rows) {
    PixelIndexMatrix matrix = make_pixel_matrix(rows);
    const std::uint8_t* src = file.data() + rows.offset;
    // Rows without padding lie end to end, as in the matrix, so one copy moves them all.
    if (rows.stride == rows.width) {
        std::memcpy(matrix.indices.data(), src, matrix.indices.size());
        return matrix;
    }
    for (std::int64_t y = 0; y < rows.rows; ++y) {
        // Leaves out the padding: at width 5 and stride 8, row 2 comes from byte 16 and goes to
        // index 10.
        std::memcpy(&matrix.indices[static_cast<std::size_t>(y * rows.width)],
                    src + y * rows.stride, static_cast<std::size_t>(rows.width));
    }
    return matrix;
}

void write_pixel_matrix(std::span<std::uint8_t> file, const PixelRows& rows,
                        const PixelIndexMatrix& matrix) {
    // The matrix must have the size `rows` gives: the single copy goes by the matrix's size, the
    // row loop by that of `rows`.
    std::uint8_t* dst = file.data() + rows.offset;
    if (rows.stride == rows.width) {
        std::memcpy(dst, matrix.indices.data(), matrix.indices.size());
        return;
    }
    for (std::int64_t y = 0; y < rows.rows; ++y) {
        std::memcpy(dst + y * rows.stride, &matrix.indices[static_cast<std::size_t>(y * rows.width)],
                    static_cast<std::size_t>(rows.width));
    }
}

std::string row_progress_text(std::int64_t y, std::int64_t height) {
    return spaced_decimal_text(y) + "/" + spaced_decimal_text(height - 1);
}

}  // namespace pelscan
