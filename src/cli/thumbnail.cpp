/*
 * Goes from a file to an inline PNG in steps: plan the decode, fit the planned size into the box,
 * decode at that size, encode, then wrap as base64. A step that cannot go on ends in an empty
 * string, and so do a FileError and a failed allocation.
 */
#include "cli/thumbnail.hpp"

#include <new>

#include "bitmap/decoding/box_reduction.hpp"
#include "bitmap/files/byte_source.hpp"
#include "bitmap/files/file_error.hpp"
#include "cli/base64.hpp"
#include "cli/png_writer.hpp"

namespace pelscan::cli {

std::string thumbnail_data_uri(const std::string& path) {
    try {
        FileSource source(path);
        const DecodeReport planned = plan_bmp(source);
        const std::int64_t width = planned.decoded ? planned.width : planned.layout.width;
        const std::int64_t height = planned.decoded ? planned.height : planned.layout.rows;
        // Stops an empty picture before fit_into_box has to scale it.
        if (width <= 0 || height <= 0) return {};
        const PictureSize box = fit_into_box(width, height, kThumbnailSide, kThumbnailSide);
        const ReducedPicture picture = decode_reduced(source, box.width, box.height);
        const DecodeReport& report = picture.report;
        // A picture whose pixels are all undefined has nothing to show.
        if (!report.decoded || report.undefined_pixels == report.width * report.height) return {};
        const auto png = rgba_png(picture.rgba, static_cast<std::uint32_t>(picture.width),
                                  static_cast<std::uint32_t>(picture.height));
        if (!png) return {};
        return "data:image/png;base64," + base64_text(png->data(), png->size());
    } catch (const FileError&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

}  // namespace pelscan::cli
