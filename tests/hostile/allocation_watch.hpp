#pragma once

#include <cstddef>

namespace pelscan::testing {

// The largest single request to operator new since the last reset. The test
// program that links allocation_watch.cpp replaces the global operator new to
// keep it.
std::size_t largest_allocation();
void reset_largest_allocation();

}  // namespace pelscan::testing
