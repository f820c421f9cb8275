#include "engine/core/Random.h"

namespace engine {

float Random::Value()
{
    return static_cast<float>(m_Engine() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max)
{
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min) {
        return min;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift keeps the bias below 2^-32 for any span that fits in 32 bits.
    const std::uint64_t pick = (static_cast<std::uint64_t>(m_Engine()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

}  // namespace engine
