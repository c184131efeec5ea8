#pragma once

#include "bitmap/files/partial_file.hpp"
#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

// What of a file's bytes a report reads beside its headers.
enum class HeaderReading {
    headers_and_table,
    // and run-length data as far as its end-of-bitmap code (found by a walk
    // over the file), or Huffman data, which only decoding can measure
    with_coded_pixels,
};

// Reads the headers (every element's, for an OS/2 bitmap array) and the colour
// table of `file` and returns its layout, as read_bmp_layout gives it from the
// whole file. Throws FileError.
BmpLayout read_headers_and_table(PartialFile& file,
                                 HeaderReading reading = HeaderReading::headers_and_table);

}  // namespace pelscan
