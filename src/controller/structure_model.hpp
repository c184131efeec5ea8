#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/decoding/file_picture_rows.hpp"
#include "bitmap/files/file_bytes.hpp"
#include "reports/byte_map.hpp"

namespace pelscan {

class StructureCounting;

// Everything the structure window shows of one opened file, gathered by the
// controller from the core's field listing, check report, byte map, statistics and decoder.
// Texts are UTF-8.

struct StructureField {
    std::string name;
    std::int64_t offset = 0;
    std::int64_t size = 0;
    std::string raw;  // hex bytes, empty when missing
    std::string value;
    std::string meaning;
    bool missing = false;  // past the end of the file
    std::string finding;   // the Japanese messages of the findings at this field, one per line
};

struct StructureGroup {
    std::string title;  // file header, information header, bit masks, colour table
    std::vector<StructureField> fields;
};

// One finding of the check report, as the 検査 tab lists it.
struct StructureFinding {
    std::string severity;      // エラー, 警告, 情報
    std::string message;       // Japanese
    std::string code;          // the stable code, e.g. "pixels-past-end"
    std::int64_t offset = -1;  // the byte at fault, -1: no single place
    std::int64_t length = 1;   // the bytes it covers (a gap's whole length)
};

// The byte map's regions and the bytes two structures both claim, their kinds
// kept as RegionKind all the way to the window.
using StructureRegion = Region;
using StructureOverlap = Overlap;

struct StructureSwatch {
    int index = 0;  // table index, or rank among the most used colours
    std::uint8_t red = 0, green = 0, blue = 0;
    std::int64_t count = 0;
    double share = 0;  // percent of the picture's defined pixels
    bool unused = false;
    // False while a large file's pixels are still being counted: count and
    // share are not known yet.
    bool counted = true;
};

struct StructureModel {
    std::string file_name;  // without its folder
    std::int64_t file_size = 0;
    std::vector<StructureGroup> groups;
    // The whole check report, worst first, and its counts: "エラー 1 件・警告 2 件・情報 0 件".
    std::vector<StructureFinding> findings;
    std::string check_summary;
    std::vector<StructureRegion> regions;
    std::vector<StructureOverlap> overlaps;
    // The colour table's entries, or the most used colours of a picture without one.
    std::vector<StructureSwatch> swatches;
    bool swatches_from_table = false;
    // The whole picture as the decoder gives it, the one decode of the opened
    // file; shared so that reopening the window for the same file costs nothing.
    std::shared_ptr<const DecodedImage> image;
    // The same converted to sRGB through the file's colour space (色管理);
    // null when the file declares none to convert by.
    std::shared_ptr<const DecodedImage> colour_managed_image;
    // The file's bytes for the バイト tab: the bytes Open read, never a copy.
    // `bytes_owner` holds them when the model had to read the file again;
    // otherwise the controller keeps them as long as the model is shown. A
    // large file's are read from the file as they are shown.
    FileBytes bytes;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_owner;
    // A large file of plain rows: the picture read from the file as it is
    // shown, in place of `image` (null then).
    std::shared_ptr<const FilePictureRows> file_picture;
    // A large file's counts and findings, still to be made by one pass over
    // its pixels off the window's thread; null once the model holds them.
    std::shared_ptr<StructureCounting> counting;
};

}  // namespace pelscan
