#include "cli/layout_command.hpp"

#include "bitmap/text/text_format.hpp"
#include "cli/json_line.hpp"
#include "cli/read_input.hpp"
#include "reports/byte_map.hpp"
#include "reports/header_reading.hpp"

namespace pelscan::cli {

namespace {

// Ends are exclusive, so a span from 0 to 14 prints 0, 14 and a length of 14. The widths 10, 11
// and 11 line up with the heading in layout_text; change them together.
std::string span_text(std::int64_t start, std::int64_t end) {
    return right_aligned(decimal_text(start), 10) + right_aligned(decimal_text(end), 11) +
           right_aligned(decimal_text(end - start), 11) + "  ";
}

std::string layout_text(const ByteMap& map) {
    std::string text = "size " + decimal_text(map.size) + "\n";
    text += "     start        end      bytes  region\n";
    for (const Region& region : map.regions) {
        text +=
            span_text(region.start, region.end) + std::string(region_kind_name(region.kind)) + "\n";
    }
    if (!map.overlaps.empty()) {
        text += "overlaps\n";
        for (const Overlap& overlap : map.overlaps) {
            text += span_text(overlap.start, overlap.end) +
                    std::string(region_kind_name(overlap.first)) + " + " +
                    std::string(region_kind_name(overlap.second)) + "\n";
        }
    }
    return text;
}

// Unlike the table, which drops the overlaps heading when there are none, this keeps the key with
// an empty array.
Json layout_json(const std::string& path, const ByteMap& map) {
    Json object = file_object(path);
    object["size"] = map.size;
    Json regions = Json::array();
    for (const Region& region : map.regions) {
        regions.push_back(Json{
            {"kind", region_kind_name(region.kind)}, {"start", region.start}, {"end", region.end}});
    }
    object["regions"] = std::move(regions);
    Json overlaps = Json::array();
    for (const Overlap& overlap : map.overlaps) {
        overlaps.push_back(Json{{"kinds", Json::array({region_kind_name(overlap.first),
                                                       region_kind_name(overlap.second)})},
                                {"start", overlap.start},
                                {"end", overlap.end}});
    }
    object["overlaps"] = std::move(overlaps);
    return object;
}

}  // namespace

int run_layout_command(const std::string& path, bool json, const Terminal& terminal) {
    const auto file = open_partial_input(path, terminal);
    if (!file) return kExitRefused;
    // Run-length data without its length in the header ends where its codes say.
    const BmpLayout layout = read_headers_and_table(*file, HeaderReading::with_coded_pixels);
    const ByteMap map = map_bytes(file->bytes(), layout);
    terminal.out << (json ? json_line(layout_json(path, map)) : layout_text(map)) << std::flush;
    return kExitSuccess;
}

}  // namespace pelscan::cli
