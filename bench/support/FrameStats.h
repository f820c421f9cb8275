// Per-frame figures of a scenario benchmark: frame times in milliseconds summarised as the
// counters frame_ms_p50 and frame_ms_p99, which runs can be compared by.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The value below which `fraction` of the samples lie (nearest rank); 0 for no samples.
inline double Percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty()) {
        return 0.0;
    }
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

// Sets frame_ms_p50 and frame_ms_p99 from the frame times.
inline void ReportFrameTimes(benchmark::State& state, const std::vector<double>& frameMs)
{
    state.counters["frame_ms_p50"] = Percentile(frameMs, 0.50);
    state.counters["frame_ms_p99"] = Percentile(frameMs, 0.99);
}

}  // namespace bench
