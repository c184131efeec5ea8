#pragma once

#include <cstddef>

namespace pelscan {

// Zero-filled memory mapped straight from the system, on huge pages where
// they are offered, and unmapped when dropped: the planes of a decoded picture
// go back to the system with it instead of staying in the heap.
class MappedBytes {
  public:
    MappedBytes() = default;
    explicit MappedBytes(std::size_t size);  // throws std::bad_alloc
    ~MappedBytes();
    MappedBytes(MappedBytes&& other) noexcept;
    MappedBytes& operator=(MappedBytes&& other) noexcept;
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;

    void* data() const { return data_; }
    std::size_t size() const { return size_; }

  private:
    void release() noexcept;

    void* mapping_ = nullptr;  // what was mapped: data_ aligned inside it
    std::size_t mapped_ = 0;
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace pelscan
