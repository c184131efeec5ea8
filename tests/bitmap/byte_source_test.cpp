// Reading a file's bytes on demand.
#include "bitmap/files/byte_source.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "bitmap/files/file_error.hpp"
#include "support/bmp_writer.hpp"
#include "support/temp_folder.hpp"

namespace pelscan {
namespace {

using testing::Bytes;

// Starting from a uint8_t makes the count wrap at 256, so byte i holds i mod 256. That lets a
// read's first byte be worked out from its offset alone: at offset 990 it is 990 - 768 = 222.
Bytes counting(std::size_t n) {
    Bytes bytes(n);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

TEST(ByteSource, FileAndMemoryReadAlike) {
    const Bytes bytes = counting(1000);
    const testing::TempFolder folder;
    const std::string path = folder.file("bytes.bin");
    testing::write_bytes(path, bytes);
    struct Read {
        std::int64_t offset, length, expected;
    };
    // Windows smaller and larger than the reads, reads across their ends.
    for (const std::int64_t window : {1, 7, 64, 4096}) {
        SCOPED_TRACE(window);
        // One FileSource serves the ten reads in turn, so the list also jumps backwards, as from
        // 999 to 0 bytes at 3 and on to 100.
        FileSource file(path, window);
        SpanSource memory(bytes);
        EXPECT_EQ(file.size(), 1000);
        // A read across the end is cut short: 50 bytes from 990 give 10. One that starts at or
        // past 1000, or before 0, gives nothing; -1 is not moved up to 0.
        for (const Read& r : {Read{0, 10, 10}, Read{5, 3, 3}, Read{990, 50, 10}, Read{999, 1, 1},
                              Read{1000, 5, 0}, Read{5000, 5, 0}, Read{-1, 5, 0}, Read{3, 0, 0},
                              Read{100, 600, 600}, Read{2, 998, 998}}) {
            SCOPED_TRACE(r.offset);
            const auto from_file = file.read(r.offset, r.length);
            const Bytes file_bytes(from_file.begin(), from_file.end());
            const auto from_memory = memory.read(r.offset, r.length);
            const Bytes memory_bytes(from_memory.begin(), from_memory.end());
            EXPECT_EQ(static_cast<std::int64_t>(file_bytes.size()), r.expected);
            EXPECT_EQ(file_bytes, memory_bytes);
            // An empty result has no front byte to look at.
            if (r.expected > 0) {
                EXPECT_EQ(file_bytes.front(), static_cast<std::uint8_t>(r.offset));
            }
        }
    }
}

TEST(ByteSource, MissingFileIsAFileError) {
    const testing::TempFolder folder;
    // The constructor itself must throw, before any read is asked for.
    EXPECT_THROW(FileSource(folder.file("missing.bin")), FileError);
    EXPECT_THROW(FileSource(folder.path()), FileError);  // a folder has no bytes to read
}

}  // namespace
}  // namespace pelscan
