// The seedable random source of a world. Same seed, same sequence, on every platform (the
// mapping to ranges is our own, not the standard library's distributions).
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : m_Engine(seed) {}

    void Seed(std::uint32_t seed) { m_Engine.seed(seed); }
    // A float in [0, 1).
    [[nodiscard]] float Value();
    // A float in [min, max] (either order).
    [[nodiscard]] float Range(float min, float max);
    // An int in [min, maxExclusive); min when the range is empty.
    [[nodiscard]] int Range(int min, int maxExclusive);

private:
    std::mt19937 m_Engine;
};

}  // namespace engine
