// One sound as the mixer plays it: mono float samples (full scale is 1.0) at a sample rate.
// Made once at start-up by the synthesizer; read-only afterwards, so the mixing thread can
// read it without a lock.
#pragma once

#include <vector>

namespace engine {

struct SoundClip {
    std::vector<float> Samples;
    int SampleRate = 48000;

    [[nodiscard]] float Seconds() const
    {
        return SampleRate > 0 ? static_cast<float>(Samples.size()) / static_cast<float>(SampleRate) : 0.0f;
    }
};

}  // namespace engine
