// The last stage of the mix: a peak limiter that reacts on the sample a peak arrives (no
// overshoot, so the output never passes its ceiling) and lets go slowly, so a burst of many
// guns turns down smoothly instead of clipping into noise.
#pragma once

namespace engine {

class Limiter {
public:
    Limiter(float ceiling, float releaseSeconds, int sampleRate);

    // One sample in, one out; |out| <= ceiling always, and a sample that is not a number
    // comes out as silence instead of poisoning the rest of the mix.
    [[nodiscard]] float Process(float sample);
    // How much the limiter turns down now (1: not at all).
    [[nodiscard]] float Gain() const;

private:
    float m_Ceiling;
    float m_Release;      // per-sample factor the peak memory falls by
    float m_Peak = 0.0f;  // the recent peak, falling back at the release rate
};

}  // namespace engine
