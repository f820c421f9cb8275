// Levels of a run of samples, for the sound tests: peak, RMS and whether every sample is a
// number.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace support {

struct SignalLevels {
    float Peak = 0.0f;
    float Rms = 0.0f;
    bool AllFinite = true;
};

inline SignalLevels MeasureLevels(std::span<const float> samples)
{
    SignalLevels levels;
    double energy = 0.0;
    for (const float sample : samples) {
        if (!std::isfinite(sample)) {
            levels.AllFinite = false;
            continue;
        }
        levels.Peak = std::max(levels.Peak, std::abs(sample));
        energy += static_cast<double>(sample) * sample;
    }
    levels.Rms = samples.empty() ? 0.0f : static_cast<float>(std::sqrt(energy / static_cast<double>(samples.size())));
    return levels;
}

}  // namespace support
