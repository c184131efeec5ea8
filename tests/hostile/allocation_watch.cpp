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
// The nothrow forms too (std::stable_sort's buffer uses them): otherwise their
// blocks would come from the sanitizer's new and go back through free above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return pelscan::testing::allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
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
