#pragma once

#include <cstddef>

namespace pelscan {

// Zeroed memory straight from the system, page by page as it is first
// written. A block of a huge page (2 MiB) or more starts on a huge page
// boundary and is asked to live on huge pages (only advice: where it is
// refused the pages are small); fresh memory is then touched 2 MiB at a time,
// 16 MiB in about a millisecond where 4 KiB pages take tens of milliseconds.
class ZeroedBlock {
  public:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    explicit ZeroedBlock(std::size_t bytes);
    ~ZeroedBlock();
    ZeroedBlock(const ZeroedBlock&) = delete;
    ZeroedBlock& operator=(const ZeroedBlock&) = delete;

    template <typename T>
    T* as() const {
        return static_cast<T*>(data_);
    }

  private:
    void* data_ = nullptr;
    void* mapped_ = nullptr;  // the whole mapping of a large block
    std::size_t length_ = 0;
};

}  // namespace pelscan
