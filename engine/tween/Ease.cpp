// Easing curves, written in their closed forms.
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float k_Pi = 3.14159265358979f;
constexpr float k_Back = 1.70158f;              // overshoot of the back curves (about 10 %)
constexpr float k_BackInOut = k_Back * 1.525f;  // the same overshoot on each half

float InBack(float t)
{
    // Dips below 0 before rising: t = 0.5 gives about -0.088.
    return (k_Back + 1.0f) * t * t * t - k_Back * t * t;
}

float OutBack(float t)
{
    // InBack turned around, 1 - InBack(1 - t), so it passes 1 and settles back: t = 0.5 gives
    // about 1.088.
    const float u = t - 1.0f;
    return 1.0f + (k_Back + 1.0f) * u * u * u + k_Back * u * u;
}

float InOutBack(float t)
{
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * (u * u * ((k_BackInOut + 1.0f) * u - k_BackInOut));
    }
    // u runs from -1 to 0 here; at t = 0.5 the formula gives 0.5, where the first half ends.
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (u * u * ((k_BackInOut + 1.0f) * u + k_BackInOut) + 2.0f);
}

float Curve(Ease ease, float t)
{
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * k_Pi * 0.5f);
    case Ease::OutSine: return std::sin(t * k_Pi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(k_Pi * t));
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        const float u = 1.0f - t;
        // The halves mirror each other: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    }
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return OutBack(t);
    case Ease::InOutBack: return InOutBack(t);
    }
    // A value with no case above is eased linearly.
    return t;
}

}  // namespace

// Clamps the input, not the result: back curves still leave 0..1 in between, while both ends are
// exact whatever the rounding in Curve.
float EaseValue(Ease ease, float t)
{
    if (!(t > 0.0f)) {
        return 0.0f;  // also NaN
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return Curve(ease, t);
}

}  // namespace engine
