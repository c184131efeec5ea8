/*
 * Reserves vector memory and, on Linux, advises the kernel to back large reservations with huge
 * pages before they are filled.
 */
#include "bitmap/files/large_buffer.hpp"

#include <sys/mman.h>
#include <unistd.h>

namespace pelscan {

void reserve_large_buffer(std::vector<std::uint8_t>& bytes, std::size_t size) {
    bytes.reserve(size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (size < 2 * kHugePage) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
    // madvise needs a page-aligned start, so the start is rounded up and the end down, which keeps
    // the advice inside the buffer.
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + size) / page * page;
    // Only advice: where it is refused, the pages are simply smaller.
    if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

std::vector<std::uint8_t> copy_to_large_buffer(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> copy;
    // Reserving first lets assign fill the advised memory without reallocating.
    reserve_large_buffer(copy, bytes.size());
    copy.assign(bytes.begin(), bytes.end());
    return copy;
}

}  // namespace pelscan
