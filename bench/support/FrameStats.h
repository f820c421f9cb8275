// Per-frame figures of a scenario benchmark, the same for every suite so runs can be compared:
// frame times in milliseconds summarised as frame_ms_p50 and frame_ms_p99, and the heap
// allocations of the measured frames as allocs_per_frame.
#pragma once

#include "support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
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

// Times and counts frames one by one. Its own memory is taken up front, so a recorded frame's
// allocations are the frame's alone; past the reserved samples frames are still counted.
class FrameRecorder {
public:
    explicit FrameRecorder(std::size_t maxSamples = std::size_t{1} << 20) { m_FrameMs.reserve(maxSamples); }

    // What one frame took.
    struct Measured {
        double Ms = 0.0;
        std::uint64_t Allocations = 0;
    };

    template <typename Frame>
    void Record(Frame&& frame)
    {
        Add(Measure(frame));
    }

    // Times one frame and counts its allocations without recording them, for a suite that only
    // knows after the frame whether it is one it reports (Add it then).
    template <typename Frame>
    [[nodiscard]] static Measured Measure(Frame&& frame)
    {
        AllocationFrameBegins();
        const std::uint64_t allocationsBefore = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        AllocationFrameEnds();
        return {std::chrono::duration<double, std::milli>(end - start).count(), AllocationCount() - allocationsBefore};
    }

    void Add(const Measured& frame)
    {
        m_Allocations += frame.Allocations;
        ++m_Frames;
        if (m_FrameMs.size() < m_FrameMs.capacity()) {
            m_FrameMs.push_back(frame.Ms);
        }
    }

    [[nodiscard]] std::uint64_t Frames() const { return m_Frames; }
    [[nodiscard]] const std::vector<double>& FrameMs() const { return m_FrameMs; }
    [[nodiscard]] std::uint64_t Allocations() const { return m_Allocations; }

    // Sets frame_ms_p50, frame_ms_p99 and allocs_per_frame on the benchmark.
    void Report(benchmark::State& state) const
    {
        state.counters["frame_ms_p50"] = Percentile(m_FrameMs, 0.50);
        state.counters["frame_ms_p99"] = Percentile(m_FrameMs, 0.99);
        state.counters["allocs_per_frame"] =
            m_Frames > 0 ? static_cast<double>(m_Allocations) / static_cast<double>(m_Frames) : 0.0;
    }

private:
    std::vector<double> m_FrameMs;
    std::uint64_t m_Allocations = 0;
    std::uint64_t m_Frames = 0;
};

// The usual frame benchmark: `warmFrames` unmeasured frames, then one frame per benchmark
// iteration, reported as above.
template <typename Frame>
void MeasureFrames(benchmark::State& state, Frame&& frame, int warmFrames = 0)
{
    for (int i = 0; i < warmFrames; ++i) {
        frame();
    }
    FrameRecorder recorder;
    for (auto _ : state) {
        recorder.Record(frame);
    }
    recorder.Report(state);
}

// Sets frame_ms_p50 and frame_ms_p99 from frame times measured elsewhere.
inline void ReportFrameTimes(benchmark::State& state, const std::vector<double>& frameMs)
{
    state.counters["frame_ms_p50"] = Percentile(frameMs, 0.50);
    state.counters["frame_ms_p99"] = Percentile(frameMs, 0.99);
}

}  // namespace bench
