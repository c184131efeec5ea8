/*
 * Maps a whole file for reading and unmaps it on destruction. ReadOnlyFile opens and checks the
 * file, then closes it when the constructor ends; the mapping outlives the descriptor.
 */
#include "bitmap/mapped_file.hpp"

#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "bitmap/file_access.hpp"
#include "bitmap/file_error.hpp"

namespace pelscan {

MappedFile::MappedFile(const std::string& path) {
    const ReadOnlyFile file(path);
    // A file larger than this process can address cannot be mapped.
    if (file.size() > std::numeric_limits<std::size_t>::max() / 2) {
        throw FileError(FileError::Kind::read, path, std::strerror(EFBIG));
    }
    size_ = static_cast<std::size_t>(file.size());
    // mmap refuses a length of 0. With data_ left null, bytes() is empty and the destructor unmaps
    // nothing.
    if (size_ == 0) return;  // nothing to map
    void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file.descriptor(), 0);
    if (p == MAP_FAILED) throw FileError(FileError::Kind::read, path, std::strerror(errno));
    data_ = static_cast<const std::uint8_t*>(p);
}

MappedFile::~MappedFile() {
    if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace pelscan
