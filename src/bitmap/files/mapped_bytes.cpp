/*
 * Obtains zeroed memory from mmap on Linux and from calloc elsewhere, and hands it back when the
 * owner is destroyed or assigned over. The mapping may start before the address users see, so
 * release works from mapping_ and mapped_, never from data_.
 */
#include "bitmap/files/mapped_bytes.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace pelscan {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

MappedBytes::MappedBytes(std::size_t size) : size_(size) {
    // mmap refuses a length of zero, so an empty block keeps null pointers and owns nothing.
    if (size == 0) return;
#if defined(__linux__)
    // Room to start on a huge page boundary; the unused ends are never touched.
    const bool huge = size >= 2 * kHugePage;
    mapped_ = size + (huge ? kHugePage : 0);
    void* at = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) throw std::bad_alloc();
    mapping_ = at;
    auto start = reinterpret_cast<std::uintptr_t>(at);
    // Rounds up to a 2 MiB boundary: 0x301000 becomes 0x400000. The skip is always less than the
    // extra 2 MiB mapped, so size bytes still fit.
    if (huge) start = (start + kHugePage - 1) / kHugePage * kHugePage;
    data_ = reinterpret_cast<void*>(start);
#if defined(MADV_HUGEPAGE)
    // Only advice: where it is refused, the pages are simply smaller.
    if (huge) madvise(data_, size / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
#else
    mapping_ = std::calloc(size, 1);
    if (mapping_ == nullptr) throw std::bad_alloc();
    data_ = mapping_;
#endif
}

MappedBytes::~MappedBytes() {
    release();
}

MappedBytes::MappedBytes(MappedBytes&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

MappedBytes& MappedBytes::operator=(MappedBytes&& other) noexcept {
    // Without this test a self-move would release the memory it is meant to keep.
    if (this != &other) {
        release();
        mapping_ = std::exchange(other.mapping_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedBytes::release() noexcept {
    // Null marks a block that owns nothing: default-made, of size zero or moved from.
    if (mapping_ == nullptr) return;
#if defined(__linux__)
    munmap(mapping_, mapped_);
#else
    std::free(mapping_);
#endif
    mapping_ = nullptr;
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

}  // namespace pelscan
