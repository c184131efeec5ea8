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

}  // namespace pelscan
