/*
 * Gives typed access to a zero-filled MappedBytes block, which owns the memory. No constructor or
 * destructor of T is run, so T should be a plain type for which all-zero bytes are a valid value.
 */
#pragma once

#include <cstddef>
#include <span>

#include "bitmap/files/mapped_bytes.hpp"

namespace pelscan {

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
    // The span only borrows the memory, so it must not outlive the array.
    operator std::span<const T>() const { return {data(), size_}; }

  private:
    MappedBytes bytes_;
    std::size_t size_ = 0;
};

}  // namespace pelscan
