// Counts heap allocations made through the global operator new (replaced in
// AllocCounter.cpp, which every benchmark binary links).
#pragma once

#include <cstdint>

namespace bench {

// Allocations made by this process so far.
std::uint64_t AllocationCount();

}  // namespace bench
