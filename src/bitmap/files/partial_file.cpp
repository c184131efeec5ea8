/*
 * Holds a small file whole in whole_, and a larger one in a zeroed array of the file's full size
 * that read fills in place. An empty sparse_ is what tells the methods the file was read whole.
 */
#include "bitmap/files/partial_file.hpp"

#include <algorithm>

namespace pelscan {

PartialFile::PartialFile(const std::string& path) : file_(path) {
    if (size() < kWholeBelow) {
        whole_ = file_.read_at(0, file_.size());
    } else {
        sparse_ = LargeArray<std::uint8_t>(static_cast<std::size_t>(size()));
    }
}

std::span<const std::uint8_t> PartialFile::bytes() const {
    if (sparse_.empty()) return whole_;
    return {sparse_.data(), sparse_.size()};
}

void PartialFile::read(std::int64_t offset, std::int64_t length) {
    if (sparse_.empty()) return;  // read whole already
    const std::int64_t start = std::clamp<std::int64_t>(offset, 0, size());
    // Comparing length with the room left avoids overflow in start + length; a negative length
    // counts as zero and reads nothing.
    const std::int64_t end =
        length > size() - start ? size() : start + std::max<std::int64_t>(length, 0);
    if (start >= end) return;
    const std::span<std::uint8_t> into(sparse_.data() + start,
                                       static_cast<std::size_t>(end - start));
    file_.read_into(static_cast<std::uint64_t>(start), into);
}

std::span<const std::uint8_t> PartialFile::read_passing(std::int64_t offset, std::int64_t length,
                                                        std::vector<std::uint8_t>& buffer) const {
    const auto n = static_cast<std::size_t>(length);
    // A file held whole is answered from memory and leaves buffer untouched.
    if (sparse_.empty())
        return std::span<const std::uint8_t>(whole_).subspan(static_cast<std::size_t>(offset), n);
    buffer.resize(n);
    file_.read_into(static_cast<std::uint64_t>(offset), buffer);
    return buffer;
}

}  // namespace pelscan
