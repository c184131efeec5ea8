#include "cli/render_command.hpp"

#include <charconv>
#include <limits>
#include <new>

#include "bitmap/decoding/decode_outcome_text.hpp"
#include "bitmap/decoding/srgb_conversion.hpp"
#include "bitmap/files/byte_source.hpp"
#include "bitmap/files/file_access.hpp"
#include "bitmap/files/file_error.hpp"
#include "cli/cli_run.hpp"
#include "cli/console_view.hpp"
#include "cli/out_is_input.hpp"
#include "cli/png_writer.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

namespace {

// Box sides from 1 to this many pixels.
constexpr std::int64_t kLargestBoxSide = 1'000'000;

// from_chars takes no leading space or plus sign and reports a number too large for the type;
// comparing the end pointer also refuses trailing text, so "240px" gives nothing.
std::optional<std::int64_t> side(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > kLargestBoxSide) return std::nullopt;
    return value;
}

}  // namespace

// The split is at the first x: "240x180x2" leaves "180x2" as the height, which side refuses, and
// "x180" fails on its empty width.
std::optional<PictureSize> box_size(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = side(text.substr(0, x));
    const auto height = side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return PictureSize{*width, *height};
}

// Zero is valid here, unlike in side, and 2147483647 is the last number accepted.
std::optional<std::int64_t> element_index(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 0 || value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return value;
}

namespace {

void refuse(std::ostream& err, const DecodeReport& report) {
    err << console_lines(messages::kCliCannotRender) << console_lines(decode_outcome_text(report));
}

}  // namespace

int run_render(const RenderCall& call, std::ostream& err) {
    if (refuse_out_is_input(call.file, call.out, err)) return kExitRefused;
    try {
        // Read a window at a time: the file is never held whole.
        FileSource source(call.file);
        const std::int64_t element = call.index.value_or(kFirstBitmap);
        PictureSize limit{std::numeric_limits<std::int64_t>::max(),
                          std::numeric_limits<std::int64_t>::max()};
        if (call.box) {
            // The picture's shape fitted into the box; a picture that fits keeps its size.
            // An embedded stream's picture has its own size, whatever the header says.
            const DecodeReport planned = plan_bmp(source, element);
            const BmpLayout& layout = planned.layout;
            limit = fit_into_box(planned.decoded ? planned.width : layout.width,
                                 planned.decoded ? planned.height : layout.rows, call.box->width,
                                 call.box->height);
        }
        ReducedPicture picture =
            decode_reduced(source, limit.width, limit.height, element, call.alpha);
        const DecodeReport& report = picture.report;
        if (!report.decoded || report.undefined_pixels == report.width * report.height) {
            refuse(err, report);
            return kExitRefused;
        }
        if (call.colour_managed) {
            if (const auto conversion = srgb_conversion_for(source, report.layout)) {
                conversion->convert(picture.rgba.data(), picture.width * picture.height);
            }
        }
        const auto png = rgba_png(picture.rgba, static_cast<std::uint32_t>(picture.width),
                                  static_cast<std::uint32_t>(picture.height));
        if (!png) {
            err << console_lines(messages::file_message(messages::kCannotWrite, call.out));
            return kExitRefused;
        }
        write_file_replacing(call.out, *png);
        return kExitSuccess;
    } catch (const FileError& e) {
        err << file_error_lines(e);
    } catch (const std::bad_alloc&) {
        err << console_lines(messages::kOutOfMemory);
    }
    return kExitRefused;
}

}  // namespace pelscan::cli
