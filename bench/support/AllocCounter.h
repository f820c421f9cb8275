// Counts heap allocations made through the global operator new (replaced in
// AllocCounter.cpp, which every benchmark binary links).
// To find where a warm frame allocates, set TG_ALLOC_TRACE=SKIP:COUNT: the frames timed through
// FrameRecorder::Measure after the first SKIP print a backtrace of each allocation to standard
// error, COUNT backtraces at most (standard output keeps the benchmark's JSON record).
#pragma once

#include <cstdint>

namespace bench {

// Allocations made by this process so far.
std::uint64_t AllocationCount();

// Marks the start and end of a timed frame, for the allocation backtraces above.
void AllocationFrameBegins();
void AllocationFrameEnds();

}  // namespace bench
