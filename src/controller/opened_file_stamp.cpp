#include "controller/opened_file_stamp.hpp"

#include <algorithm>

#include "bitmap/bmp_layout.hpp"
#include "bitmap/file_access.hpp"

namespace pelscan {

OpenedFileStamp stamp_file(const std::string& path) {
    const ReadOnlyFile file(path);
    OpenedFileStamp stamp;
    stamp.size = file.size();
    stamp.modified_seconds = file.modified_seconds();
    stamp.modified_nanoseconds = file.modified_nanoseconds();
    stamp.head = file.read_at(0, std::min<std::uint64_t>(file.size(), kLayoutHeadSize));
    return stamp;
}

}  // namespace pelscan
