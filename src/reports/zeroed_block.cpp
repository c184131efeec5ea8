/*
 * Gets zeroed memory from calloc for small sizes and from an anonymous mapping for large ones;
 * mapped_ records which, so the destructor releases it the matching way.
 */
#include "reports/zeroed_block.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace pelscan {

ZeroedBlock::ZeroedBlock(std::size_t bytes) {
    if (bytes < kHugePage) {
        // Zero bytes become one, so a null result means failure.
        data_ = std::calloc(bytes == 0 ? 1 : bytes, 1);
        if (data_ == nullptr) throw std::bad_alloc();
        return;
    }
    // Room to move the start up to the next huge page boundary.
    length_ = (bytes + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
    void* p = ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    mapped_ = p;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    // A mapping starting at 3 MiB gives data_ at 4 MiB; munmap still needs the original start.
    data_ = reinterpret_cast<void*>((start + kHugePage - 1) / kHugePage * kHugePage);
#ifdef MADV_HUGEPAGE
    ::madvise(data_, length_ - kHugePage, MADV_HUGEPAGE);
#endif
}

ZeroedBlock::~ZeroedBlock() {
    if (mapped_ != nullptr) {
        ::munmap(mapped_, length_);
    } else {
        std::free(data_);
    }
}

}  // namespace pelscan
