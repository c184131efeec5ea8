#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bitmap/files/file_access.hpp"

namespace pelscan {

// The bytes of a file, read on demand, so that a reader that goes through a
// large file once never holds it whole.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::int64_t size() const = 0;
    // The bytes from `offset` on, `length` of them or fewer where the file ends
    // (none from past the end). They stay valid until the next call.
    virtual std::span<const std::uint8_t> read(std::int64_t offset, std::int64_t length) = 0;
};

// Bytes already in memory: every read is a view of them.
class SpanSource final : public ByteSource {
  public:
    explicit SpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    std::span<const std::uint8_t> read(std::int64_t offset, std::int64_t length) override;

  private:
    std::span<const std::uint8_t> bytes_;
};

// A regular file read a window at a time into one buffer: reads that go
// forward through the file cost one system call per window.
class FileSource final : public ByteSource {
  public:
    static constexpr std::int64_t kWindow = 1 << 20;

    explicit FileSource(const std::string& path,
                        std::int64_t window = kWindow);  // throws FileError
    // A file already open, shared with others that read it (each source
    // reads where it is asked, by itself: sources of one file on several
    // threads do not meet).
    explicit FileSource(std::shared_ptr<const ReadOnlyFile> file, std::int64_t window = kWindow);
    std::int64_t size() const override { return static_cast<std::int64_t>(file_->size()); }
    std::span<const std::uint8_t> read(std::int64_t offset, std::int64_t length) override;

  private:
    std::shared_ptr<const ReadOnlyFile> file_;
    std::int64_t window_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t buffer_offset_ = 0;
    std::int64_t buffer_bytes_ = 0;  // bytes of buffer_ read from the file
};

}  // namespace pelscan
