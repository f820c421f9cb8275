// Counts heap allocations made through the global operator new (replaced in
// AllocCounter.cpp, which every benchmark binary links).
#pragma once

#include <cstdint>

namespace bench {

// Allocations made by this process so far.
std::uint64_t AllocationCount();

// Runs `frame` `warmFrames` times, then once per benchmark iteration, and returns the heap
// allocations per measured frame (the allocs_per_frame counter).
template <typename State, typename Frame>
double MeasureAllocationsPerFrame(State& state, int warmFrames, Frame&& frame)
{
    for (int i = 0; i < warmFrames; ++i) {
        frame();
    }
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        frame();
    }
    const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    return static_cast<double>(AllocationCount() - before) / frames;
}

}  // namespace bench
