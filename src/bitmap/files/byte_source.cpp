/*
 * Serves byte ranges of a file, cut off at its end, either as views of memory or through a buffer
 * that is refilled when a request is not wholly inside it. A refill overwrites the buffer, which
 * is why an earlier view must not be used after another read.
 */
#include "bitmap/files/byte_source.hpp"

#include <algorithm>

namespace pelscan {

std::span<const std::uint8_t> SpanSource::read(std::int64_t offset, std::int64_t length) {
    const std::int64_t size = this->size();
    if (offset < 0 || offset >= size || length <= 0) return {};
    const std::int64_t n = std::min(length, size - offset);
    return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(n));
}

FileSource::FileSource(const std::string& path, std::int64_t window)
    : file_(std::make_shared<const ReadOnlyFile>(path)),
      window_(std::max<std::int64_t>(window, 1)) {}

FileSource::FileSource(std::shared_ptr<const ReadOnlyFile> file, std::int64_t window)
    : file_(std::move(file)), window_(std::max<std::int64_t>(window, 1)) {}

std::span<const std::uint8_t> FileSource::read(std::int64_t offset, std::int64_t length) {
    const std::int64_t size = this->size();
    if (offset < 0 || offset >= size || length <= 0) return {};
    const std::int64_t wanted = std::min(length, size - offset);
    // Partial overlap counts as a miss: with bytes 4000 to 4999 held, 100 bytes from 4950 refill
    // the buffer from 4950.
    const bool held = offset >= buffer_offset_ && offset + wanted <= buffer_offset_ + buffer_bytes_;
    if (!held) {
        // A whole window from `offset`, or more when one read asks for more.
        const std::int64_t fill = std::min(std::max(wanted, window_), size - offset);
        // The buffer only grows, so its size may exceed the bytes that are valid in it.
        if (static_cast<std::int64_t>(buffer_.size()) < fill) {
            buffer_.resize(static_cast<std::size_t>(fill));
        }
        // A file that shrank gives what is there.
        const auto done = static_cast<std::int64_t>(file_->read_up_to(
            static_cast<std::uint64_t>(offset), {buffer_.data(), static_cast<std::size_t>(fill)}));
        buffer_offset_ = offset;
        buffer_bytes_ = done;
    }
    const std::int64_t from = offset - buffer_offset_;
    // After a short refill, say 30 bytes where 100 were wanted, the view covers just those 30.
    const std::int64_t n = std::clamp<std::int64_t>(buffer_bytes_ - from, 0, wanted);
    return {buffer_.data() + from, static_cast<std::size_t>(n)};
}

}  // namespace pelscan
