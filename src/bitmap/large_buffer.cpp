/*
 * Gets memory for big byte buffers and asks for huge pages once a buffer reaches 4 MiB, either
 * inside a vector or as a mapping of its own. MappedBytes keeps the mapped range apart from the
 * aligned start it hands out, and release needs the former.
 */
#include "bitmap/large_buffer.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace pelscan {

void reserve_large_buffer(std::vector<std::uint8_t>& bytes, std::size_t size) {
    bytes.reserve(size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (size < 2 * kHugePage) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
    // Rounded inward to whole pages, since madvise needs an aligned start and the neighbouring
    // memory is not this buffer's: with 4096-byte pages, a start of 10000 becomes 12288.
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + size) / page * page;
    // Only advice: where it is refused, the pages are simply smaller.
    if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

std::vector<std::uint8_t> copy_to_large_buffer(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> copy;
    reserve_large_buffer(copy, bytes.size());
    // The copy fits the reserved room, so assign does not move it off the advised pages.
    copy.assign(bytes.begin(), bytes.end());
    return copy;
}

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

MappedBytes::MappedBytes(std::size_t size) : size_(size) {
    if (size == 0) return;
#if defined(__linux__)
    // Room to start on a huge page boundary; the unused ends are never touched.
    const bool huge = size >= 2 * kHugePage;
    // A boundary lies less than 2 MiB past any address, so a request of 5 MiB maps 7 and the
    // aligned 5 still fit.
    mapped_ = size + (huge ? kHugePage : 0);
    void* at = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) throw std::bad_alloc();
    mapping_ = at;
    auto start = reinterpret_cast<std::uintptr_t>(at);
    if (huge) start = (start + kHugePage - 1) / kHugePage * kHugePage;
    data_ = reinterpret_cast<void*>(start);
#if defined(MADV_HUGEPAGE)
    // Only advice: where it is refused, the pages are simply smaller.
    if (huge) madvise(data_, size / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
#else
    // calloc, not malloc, because the bytes must start at zero as mapped ones do.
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
    if (this != &other) {
        // The old mapping goes first, or its address would be lost.
        release();
        mapping_ = std::exchange(other.mapping_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedBytes::release() noexcept {
    if (mapping_ == nullptr) return;
#if defined(__linux__)
    // The whole mapping is returned, from its own start, as data_ may lie further in.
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
