#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap/files/file_access.hpp"

namespace pelscan {

// What Open saw of a file, to tell later whether the file is still the one
// the window shows: its size, its modification time and its first bytes (the
// headers every command goes by).
struct OpenedFileStamp {
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;
    std::int64_t modified_nanoseconds = 0;
    std::vector<std::uint8_t> head;

    friend bool operator==(const OpenedFileStamp&, const OpenedFileStamp&) = default;
};

// The stamp of the file at `path` as it is now. Throws FileError.
OpenedFileStamp stamp_file(const std::string& path);
// The same of a file already open, so that what is read of it next is of the
// very file stamped.
OpenedFileStamp stamp_file(const ReadOnlyFile& file);

}  // namespace pelscan
