#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "bitmap/files/file_access.hpp"

namespace pelscan {

// A file's bytes as a viewer reads them: all in memory, or read from the
// open file a page at a time as they are shown, the last pages read kept.
// Copies share what they read. Before a page is read the file is asked
// whether it changed since it was opened; once it has, nothing more is read
// and the bytes not kept read as none.
class FileBytes {
  public:
    static constexpr std::int64_t kPage = std::int64_t{64} << 10;
    static constexpr std::size_t kPagesKept = 64;

    FileBytes() = default;
    // Bytes in memory, which the caller keeps for as long as these are read.
    explicit FileBytes(std::span<const std::uint8_t> bytes) : in_memory_(bytes) {}
    explicit FileBytes(std::shared_ptr<const ReadOnlyFile> file);

    std::int64_t size() const;
    bool empty() const { return size() == 0; }
    // The bytes in memory; empty when they are read from the file.
    std::span<const std::uint8_t> in_memory() const { return in_memory_; }
    // The bytes [offset, offset + length) as far as the file holds them; valid
    // until the next read. Fewer (none) once the file has changed.
    std::span<const std::uint8_t> read(std::int64_t offset, std::int64_t length) const;
    // Whether the file changed under a read.
    bool file_changed() const;

  private:
    struct Pages;
    std::span<const std::uint8_t> in_memory_;
    std::shared_ptr<Pages> pages_;
};

}  // namespace pelscan
