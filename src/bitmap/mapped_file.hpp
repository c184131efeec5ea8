#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pelscan {

// A regular file's bytes mapped read-only, for commands that read a whole file
// and keep nothing of it: the pages come straight from the system's file cache,
// where reading into fresh memory would touch every page twice. The process
// must not outlive a file cut short by another program while it is mapped
// (reading past the new end stops it), so this is for short-lived commands only.
class MappedFile {
  public:
    explicit MappedFile(const std::string& path);  // throws FileError
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

  private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace pelscan
