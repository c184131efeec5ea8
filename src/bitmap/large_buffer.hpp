#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pelscan {

// Reserves room for `size` bytes. A buffer of several MiB is asked to live on
// huge pages: its memory is then faulted in 2 MiB at a time, which for a
// picture of tens of MiB costs less than touching it 4 KiB at a time.
void reserve_large_buffer(std::vector<std::uint8_t>& bytes, std::size_t size);

// A copy of `bytes` in a buffer reserved as above.
std::vector<std::uint8_t> copy_to_large_buffer(std::span<const std::uint8_t> bytes);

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

// An array of `n` zero values in MappedBytes; moved, never copied.
template <typename T>
class LargeArray {
  public:
    LargeArray() = default;
    explicit LargeArray(std::size_t n) : bytes_(n * sizeof(T)), size_(n) {}

    T* data() { return static_cast<T*>(bytes_.data()); }
    const T* data() const { return static_cast<const T*>(bytes_.data()); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    operator std::span<const T>() const { return {data(), size_}; }

  private:
    MappedBytes bytes_;
    std::size_t size_ = 0;
};

}  // namespace pelscan
