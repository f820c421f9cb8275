// Jump and punch shapes.
#include "engine/tween/TweenCurves.h"

#include <algorithm>
#include <cmath>

namespace engine {

float JumpArc(float p, int jumps)
{
    if (!(p > 0.0f) || p >= 1.0f || jumps < 1) {
        return 0.0f;
    }
    const float hops = p * static_cast<float>(jumps);
    const float u = hops - std::floor(hops);  // progress through the current hop
    return 4.0f * u * (1.0f - u);
}

int PunchSwings(float vibrato, float duration)
{
    const float swings = std::floor(std::max(vibrato, 0.0f) * std::max(duration, 0.0f));
    return std::max(2, static_cast<int>(std::min(swings, 1000.0f)));
}

namespace {
// Waypoint k of a punch with `swings` swings: 0 at both ends, then +1, then falling sizes
// on alternate sides.
float PunchWaypoint(int k, int swings, float elasticity)
{
    if (k <= 0 || k > swings) {
        return 0.0f;
    }
    const float size = static_cast<float>(swings + 1 - k) / static_cast<float>(swings);
    return k % 2 == 1 ? size : -size * elasticity;
}
}  // namespace

float PunchOffset(float p, int swings, float elasticity)
{
    if (!(p > 0.0f) || p >= 1.0f) {
        return 0.0f;
    }
    swings = std::max(swings, 1);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    const int segments = swings + 1;
    const float along = p * static_cast<float>(segments);
    const int k = std::min(static_cast<int>(along), segments - 1);
    const float f = along - static_cast<float>(k);
    const float a = PunchWaypoint(k, swings, elasticity);
    const float b = PunchWaypoint(k + 1, swings, elasticity);
    return a + (b - a) * f;
}

}  // namespace engine
