/*
 * Compares two BMP files and prints the differences as text or JSON, with an optional PNG that
 * marks the differing pixels. run_diff() guards the inputs and turns file and memory failures into
 * messages; compare() does the work. When a PNG is asked for, compare() sizes a DiffPicture from
 * the headers first, because diff_files() hands over the rows while it compares. The exit status
 * separates three cases: kExitSuccess for equal files, kExitRefused for differing ones, kExitUsage
 * for a comparison that could not be completed.
 */
#include "cli/diff_command.hpp"

#include <cstdio>
#include <new>
#include <optional>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/files/byte_source.hpp"
#include "bitmap/files/file_error.hpp"
#include "bitmap/text/text_format.hpp"
#include "cli/console_view.hpp"
#include "cli/json_line.hpp"
#include "cli/out_is_input.hpp"
#include "cli/png_writer.hpp"
#include "controller/refusal.hpp"
#include "reports/diff_text.hpp"
#include "reports/file_diff.hpp"

namespace pelscan::cli {

namespace {

Json colour_json(const PixelColour& colour) {
    return colour ? Json(rgba_text(*colour)) : Json("undefined");
}

// Tries the number, then the text; a value holding neither becomes null, which keeps an absent
// field apart from 0 and from an empty string.
Json value_json(const FieldValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return nullptr;
}

Json region_json(const std::optional<Region>& region) {
    return region ? Json::array({region->start, region->end}) : Json(nullptr);
}

Json side_json(const DiffSide& side) {
    return {{"header", header_kind_name(side.kind)},
            {"header_size", side.header_size},
            {"size", side.file_size},
            {"colour_table", side.table_entries},
            {"picture", side.picture ? Json::array({side.width, side.height}) : Json(nullptr)}};
}

Json pixels_json(const FileDiff& diff) {
    const PixelDiff& p = diff.pixels;
    Json first = Json::array();
    for (const DifferingPixel& d : p.first) {
        first.push_back({{"x", d.x}, {"y", d.y}, {"a", colour_json(d.a)}, {"b", colour_json(d.b)}});
    }
    return {{"compared", p.compared},
            {"differing", p.differing},
            {"box", p.differing == 0
                        ? Json(nullptr)
                        : Json::array({p.left, p.top, p.right - p.left, p.bottom - p.top})},
            {"max_channel_delta", p.max_channel_delta},
            {"first", std::move(first)}};
}

Json diff_json(const DiffCall& call, const FileDiff& diff) {
    Json object{{"a", call.a}, {"b", call.b}, {"schema", kJsonSchema}, {"same", diff.same()}};
    object["files"] = {{"a", side_json(diff.a)}, {"b", side_json(diff.b)}};
    Json fields = Json::array();
    for (const FieldChange& f : diff.fields) {
        fields.push_back({{"name", f.name},
                          {"offset", f.offset},
                          {"a", value_json(f.a)},
                          {"b", value_json(f.b)}});
    }
    object["fields"] = std::move(fields);
    Json regions = Json::array();
    for (const RegionChange& r : diff.regions) {
        regions.push_back(
            {{"kind", region_kind_name(r.kind)}, {"a", region_json(r.a)}, {"b", region_json(r.b)}});
    }
    object["regions"] = std::move(regions);
    Json palette = Json::array();
    for (const PaletteChange& c : diff.palette) {
        palette.push_back({{"index", c.index}, {"a", entry_text(c.a)}, {"b", entry_text(c.b)}});
    }
    object["palette"] = std::move(palette);
    object["pixels"] = pixels_json(diff);
    // A negative first_other_byte means that no other byte differs; the whole member is then null
    // rather than an object with zero counts.
    object["other_bytes"] = diff.first_other_byte < 0 ? Json(nullptr)
                                                      : Json{{"differing", diff.other_bytes},
                                                             {"first", diff.first_other_byte}};
    return object;
}

// The picture of the differences: red where the pixels differ, elsewhere a
// faded grey copy of A, as RGBA rows of the common area.
class DiffPicture {
  public:
    // Filling with 0xFF sets every alpha byte to opaque in advance, so add_row() writes only the
    // three colour bytes. A row that is never delivered stays white.
    DiffPicture(std::int64_t width, std::int64_t height)
        : width_(width),
          height_(height),
          rgba_(static_cast<std::size_t>(width * height * 4), 0xFF) {}

    void add_row(std::int64_t y, std::span<const std::uint8_t> a_rgba,
                 std::span<const std::uint8_t> differs) {
        // The size was planned in a separate pass over the headers, so a row that does not fit it
        // is dropped instead of being written past the buffer.
        if (y >= height_ || static_cast<std::int64_t>(differs.size()) > width_) return;
        // Rows are packed without padding: at width 10, row 2 starts at byte 80.
        std::uint8_t* out = rgba_.data() + static_cast<std::size_t>(y * width_ * 4);
        for (std::size_t x = 0; x < differs.size(); ++x, out += 4) {
            if (differs[x] != 0) {
                out[0] = 0xFF, out[1] = 0, out[2] = 0;
            } else {
                out[0] = out[1] = out[2] = faded_grey(&a_rgba[4 * x]);
            }
        }
    }
    std::optional<std::vector<std::uint8_t>> png() const {
        return rgba_png(rgba_, static_cast<std::uint32_t>(width_),
                        static_cast<std::uint32_t>(height_));
    }

  private:
    std::int64_t width_;
    std::int64_t height_;
    std::vector<std::uint8_t> rgba_;
};

// The common area as both files' headers announce it, for the picture's size.
std::pair<std::int64_t, std::int64_t> planned_area(const std::string& a, const std::string& b) {
    FileSource sa(a);
    FileSource sb(b);
    const DecodeReport pa = plan_bmp(sa);
    const DecodeReport pb = plan_bmp(sb);
    // Both plans must succeed for a common area to exist. Otherwise the picture is 0 by 0, and
    // add_row() drops what it is given. For 100 by 50 and 80 by 60 the area is 80 by 50.
    if (!pa.decoded || !pb.decoded) return {0, 0};
    return {std::min(pa.width, pb.width), std::min(pa.height, pb.height)};
}

// Shares the usage status so that kExitRefused from a diff means only that the files differ.
int trouble(const Terminal& terminal, const std::string& message) {
    terminal.err << console_lines(message) << std::flush;
    return kExitUsage;
}

int compare(const DiffCall& call, const Terminal& terminal) {
    std::optional<DiffPicture> picture;
    // Stays empty when no PNG is asked for, and diff_files() then has no rows to hand over.
    DiffRowObserver observer;
    if (!call.png.empty()) {
        const auto [width, height] = planned_area(call.a, call.b);
        picture.emplace(width, height);
        // Captures `picture` by reference, so it must stay alive and in place until diff_files()
        // returns.
        observer = [&](std::int64_t y, std::span<const std::uint8_t> a_rgba,
                       std::span<const std::uint8_t> differs) {
            picture->add_row(y, a_rgba, differs);
        };
    }
    FileSource a(call.a);
    FileSource b(call.b);
    const FileDiff diff = diff_files(a, b, call.limit, observer);
    if (picture) {
        const auto png = picture->png();
        if (!png)
            return trouble(terminal, call.png + ": the picture of the differences cannot be made");
        // Written before the report is printed; if the write throws, standard output stays empty
        // and run_diff() reports the failure.
        write_file_replacing(call.png, *png);
    }
    terminal.out << (call.json ? json_line(diff_json(call, diff)) : diff_text(diff, call.a, call.b))
                 << std::flush;
    return diff.same() ? kExitSuccess : kExitRefused;
}

}  // namespace

int run_diff(const DiffCall& call, const Terminal& terminal) {
    // The PNG path is checked against both inputs before either is opened, because writing it
    // would replace that file.
    if (!call.png.empty() && (refuse_out_is_input(call.a, call.png, terminal.err) ||
                              refuse_out_is_input(call.b, call.png, terminal.err))) {
        return kExitUsage;
    }
    // Covers the whole comparison, including the picture's buffer, which needs four bytes for each
    // pixel of the common area and can exhaust memory on large files.
    try {
        return compare(call, terminal);
    } catch (const FileError& e) {
        return trouble(terminal, file_error_message(e));
    } catch (const std::bad_alloc&) {
        return trouble(terminal, refusal_message(Refusal::out_of_memory));
    }
}

}  // namespace pelscan::cli
