#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bitmap/files/file_access.hpp"
#include "bitmap/files/large_array.hpp"

namespace pelscan {

// A range of a file's bytes, [begin, end).
struct ByteRange {
    std::int64_t begin = 0;
    std::int64_t end = 0;

    bool empty() const { return begin >= end; }
};

// Who decodes the pixels for their findings.
enum class PixelFindings {
    by_check,  // the check decodes the rows that can hold a fault
    // The caller decodes every row anyway and hands the check the decoder's
    // report: no plain row needs to be read for the check.
    decoded_apart,
};

// The bytes of the file whose `head` (its first bytes; at least
// kLayoutHeadSize of them, or all) is given that the check never looks at:
// plain pixel rows that lie wholly in a file of `file_size` bytes and can hold
// no fault, away from the headers, the masks, the colour table and any
// profile. Whole 4 KiB pages only. Empty for anything else.
// With PixelFindings::decoded_apart, any plain rows wholly in the file.
ByteRange bytes_the_check_ignores(std::span<const std::uint8_t> head, std::int64_t file_size,
                                  PixelFindings findings = PixelFindings::by_check);

// A file's bytes as far as its check needs them. A large file's plain pixel
// rows that cannot hold a fault are not read: they stay zero in memory that is
// never touched, so checking (or repairing) a picture of hundreds of MiB reads
// its headers and table alone.
class CheckInput {
  public:
    // Files below this size are read whole: one read costs less than two.
    static constexpr std::int64_t kPartialReadFrom = std::int64_t{1} << 20;

    explicit CheckInput(const ReadOnlyFile& file,
                        PixelFindings findings = PixelFindings::by_check);  // throws FileError

    std::span<const std::uint8_t> bytes() const;
    std::span<std::uint8_t> bytes();
    // What was left unread; empty when the whole file was read.
    ByteRange unread() const { return unread_; }
    // Reads what was left unread, for a check of bytes whose headers were changed.
    void read_rest();

  private:
    const ReadOnlyFile& file_;
    std::vector<std::uint8_t> whole_;
    LargeArray<std::uint8_t> sparse_;
    ByteRange unread_;
};

}  // namespace pelscan
