/*
 * Fills a stamp from a single open file; the path overload opens the file and hands it to the
 * other.
 */
#include "controller/opened_file_stamp.hpp"

#include <algorithm>

#include "bitmap/format/bmp_layout.hpp"

namespace pelscan {

OpenedFileStamp stamp_file(const std::string& path) {
    const ReadOnlyFile file(path);
    return stamp_file(file);
}

OpenedFileStamp stamp_file(const ReadOnlyFile& file) {
    OpenedFileStamp stamp;
    stamp.size = file.size();
    stamp.modified_seconds = file.modified_seconds();
    stamp.modified_nanoseconds = file.modified_nanoseconds();
    // Capped at the file's size, so a short file gives a shorter head.
    stamp.head = file.read_at(0, std::min<std::uint64_t>(file.size(), kLayoutHeadSize));
    return stamp;
}

}  // namespace pelscan
