#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bitmap/files/file_access.hpp"
#include "bitmap/files/large_array.hpp"

namespace pelscan {

// A file's bytes at their places, read only where asked for: the rest stays
// zero in memory that is never touched, so a report on the headers of a file
// of gigabytes reads and holds little more than its headers. The memory is
// the process's own, not a mapping of the file: another program that
// truncates the file cannot take it away.
class PartialFile {
  public:
    // Files below this size are read whole: one read costs less than several.
    static constexpr std::int64_t kWholeBelow = std::int64_t{1} << 20;

    explicit PartialFile(const std::string& path);  // throws FileError

    std::int64_t size() const { return static_cast<std::int64_t>(file_.size()); }
    // All the file's places; bytes never read are 0.
    std::span<const std::uint8_t> bytes() const;
    // Reads [offset, offset + length) as far as the file goes. Throws
    // FileError when the file has shrunk below the bytes asked for.
    void read(std::int64_t offset, std::int64_t length);
    // The bytes [offset, offset + length), which must lie inside the file,
    // read into `buffer` and not kept: bytes shown once and let go, such as
    // a dump of gigabytes. Throws FileError when the file has shrunk below them.
    std::span<const std::uint8_t> read_passing(std::int64_t offset, std::int64_t length,
                                               std::vector<std::uint8_t>& buffer) const;
    const std::string& path() const { return file_.path(); }

  private:
    ReadOnlyFile file_;
    std::vector<std::uint8_t> whole_;
    LargeArray<std::uint8_t> sparse_;
};

}  // namespace pelscan
