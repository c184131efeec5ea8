#include "allocation_watch.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace pelscan::testing {

namespace {

std::atomic<std::size_t> largest{0};

void* allocate(std::size_t size) {
    std::size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

std::size_t largest_allocation() {
    return largest.load();
}
void reset_largest_allocation() {
    largest.store(0);
}

}  // namespace pelscan::testing

// Plain (not over-aligned) new and delete, which is what std::vector and
// std::string use; malloc and free underneath, so the sanitizers still see them.
void* operator new(std::size_t size) {
    return pelscan::testing::allocate(size);
}
void* operator new[](std::size_t size) {
    return pelscan::testing::allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
