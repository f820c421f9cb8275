/*
 * Turns each sample down by a gain worked out from a decaying memory of the peak.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(float ceiling, float releaseSeconds, int sampleRate)
    : m_Ceiling(std::clamp(ceiling, 0.01f, 1.0f)),
      m_Release(std::exp(-1.0f / (std::max(releaseSeconds, 0.001f) * static_cast<float>(std::max(sampleRate, 1)))))
{
}

float Limiter::Process(float sample)
{
    if (!std::isfinite(sample)) {
        sample = 0.0f;
    }
    // The peak is updated before the gain is read, so a sudden 1.8 under a 0.9 ceiling is halved
    // at once.
    m_Peak = std::max(std::abs(sample), m_Peak * m_Release);
    const float out = sample * Gain();
    return std::clamp(out, -m_Ceiling, m_Ceiling);  // rounding only: Gain() already keeps it inside
}

float Limiter::Gain() const
{
    return m_Peak > m_Ceiling ? m_Ceiling / m_Peak : 1.0f;
}

}  // namespace engine
